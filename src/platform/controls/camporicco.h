#pragma once
// The rich-text box of the notes: a text edit whose content goes in and out
// as RTF, with the selection's font and the paragraph alignment for the
// formatting buttons, and the change, key-down, key-press and mouse-down
// events as signals.
#include <QTextEdit>

#include <functional>

#include "platform/controls/rtf.h"
#include "platform/ui/ui.h"

namespace controlli {

class CampoRicco : public QTextEdit {
    Q_OBJECT
public:
    // Alignment values as the windows use them.
    enum Allineamento { sinistra = 0, destra = 1, centro = 2 };

    explicit CampoRicco(QWidget* parent = nullptr);

    QString testortf() const;
    void impostatestortf(const QString& rtf);
    // A note kept as its RTF and its plain text, shown so that nothing of
    // either is lost (documentodanota).
    void impostanota(const QString& rtf, const QString& testo);
    // The note's plain text, as toPlainText gives it.
    QString testo() const;
    // Pastes at the caret, over the selection, the text as the note can hold
    // it (testoammesso): one change.
    void incolla(const QString& testo);

    // The selection's font: each property on which the selection is uniform
    // takes its value there, the others keep the value of `precedente`.
    ui::Carattere caratteresel(const ui::Carattere& precedente) const;
    // Applies every property to the selection (at the caret: to what is typed next).
    void impostacaratteresel(const ui::Carattere& c);
    void impostaallineamento(Allineamento a);

signals:
    void cambiato();
    void tastogiu(int& codice, int maiuscole);
    void tastopremuto(int& carattere);
    void mousegiu(int pulsante, int maiuscole, QPoint punto);

protected:
    // Enter makes a new paragraph, and a key types only what a note can hold.
    void keyPressEvent(QKeyEvent* e) override;
    // What an input method commits comes in as a key's text does.
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // The platform's paste and drop bring their text as the edit menu's does.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void mostra(const std::function<void(QTextDocument&)>& leggi);
    void tasto(QKeyEvent* e);
    void nuovoparagrafo();
    void seguidocumento();
    void contenutocambiato(int da, int tolti, int aggiunti);
    void seguitesto(int da, int tolti, int aggiunti);
    void aacapo(QTextOption::WrapMode modo);

    mutable ScrittoreRtf scrittore_;  // follows the document shown
    // The plain text, kept as the document changes like its RTF: a key typed
    // in a long note does not have the whole text written out again.
    mutable QString piano_;
    mutable bool pianopronto_ = false;
};

}  // namespace controlli
