#pragma once
// The main window `MDIForm1`: the menus, the toolbar, the status bar, the
// area of the child windows, start-up and exit. What it lends every other
// window (the registry of windows by name, the panels, the opening
// patterns) is the shell's services (registro.h), which it serves.
// Subsystems register their windows at program start; the menu entries and
// toolbar buttons of windows not registered stay disabled.
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "shell/registro.h"

class QMdiArea;
class QMenu;
class QToolBar;
class QStatusBar;
class QAction;
struct VoceMenu;

class MDIForm1 : public QMainWindow, public FinestraServita {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The load step: start-up from the data directory to the agenda. False
    // when the program must end at once.
    bool avvio();

    // The exit routine. With `annulla` (the main window's closing request) a
    // refusal is reported there instead of ending nothing. True when the
    // program ended.
    bool terminaprogramma(bool* annulla = nullptr);

    QMdiArea* area() const { return area_; }
    QWidget* mostra(const QString& nome, Schema schema, int varianti) override;
    void aggiornavoci() override;
    void applicaparametri() override;
    void aggiornapannello(int pannello, const QString& testo) override;
    QMenu* menugrafico() const override { return pop2_; }
    bool visibile() const override { return !isHidden(); }

public slots:
    void cambioazienda();
    void nuovaazienda();
    // The guide, at the topic `argomento` when one is given.
    void guida(const QString& argomento = {});
    void homepage();
    void liveupdate();
    void informazioni();
    void Toolbar1_ButtonClick(QAction* pulsante);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void creamenu();
    void creabarra();
    void creastato();
    void creapop2();
    bool chiudifinestre();
    void chiuditutto();
    QWidget* prepara(const QString& nome, bool figlia);
    int eseguimodale(QWidget* w);
    int eseguimodaleqt(QWidget* w);
    void erroreCaricamento(int varianti);
    void pop2(const char* metodo, int tipo = 0);
    void esegui(const VoceMenu& voce);
    bool sceltaazienda();
    void fatale(const QString& testo);
    void attivaladavanti();
    // The name of the window a control belongs to, for its topic in the guide.
    QString finestradi(QWidget* w) const;

    QMdiArea* area_ = nullptr;
    QToolBar* Toolbar1_ = nullptr;
    QStatusBar* StatusBar1_ = nullptr;
    QLabel* pannelli_[8] = {};
    QMenu* pop2_ = nullptr;
    QList<QMenu*> sottomenu_;           // submenus, in menu-bar order
    QMap<QString, QAction*> azioni_;    // menu entries by name
    QMap<QString, QAction*> pulsanti_;  // toolbar buttons by key
    bool terminato_ = false;
};

// The main window, or nullptr before it exists.
MDIForm1* finestraprincipale();
