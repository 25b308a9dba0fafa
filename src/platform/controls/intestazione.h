#pragma once
// A heading over columns of a fixed-pitch list. Its text stays what it is
// (words parted by blanks); on screen each word stands right-aligned over the
// column it heads, as the numbers of the column stand under it, whatever
// the heading's font makes of the blanks between the words.
#include <QLabel>
#include <QList>

class QListWidget;

namespace controlli {

// Where character `colonna` (counted from 1) of the lines of a fixed-pitch
// list begins, in the list's own coordinates: what stands over a column
// takes its place and width from here.
int iniziocolonna(const QListWidget* lista, int colonna);

class IntestazioneColonne : public QLabel {
    Q_OBJECT
public:
    explicit IntestazioneColonne(const QString& testo, QWidget* parent = nullptr);

    // The list under the heading and, for each word of the text in order,
    // the last character (counted from 1) of the list's lines in its column.
    void impostacolonne(QListWidget* lista, const QList<int>& ultime);
    // Or, for each word in order, the fields it heads: the word stands over
    // them, right-aligned over right-aligned fields (figures), else from the
    // start of the first. It follows them as they move or widen.
    void impostacampi(const QList<QList<QWidget*>>& campi);
    // Where word `parola` (from 0) shows, in the heading's coordinates.
    QRect postoparola(int parola) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QList<QWidget*>> campi_;
    QListWidget* lista_ = nullptr;
    QList<int> ultime_;
};

}  // namespace controlli
