#pragma once
// "Apertura archivi nuovo anno": creates the archive set of the year after
// the working one for the current company, with the chart of accounts and
// the articles carried (stock on hand as the opening stock). Modal; the
// working year stays as it is.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class Apanno : public QDialog {
    Q_OBJECT
public:
    explicit Apanno(QWidget* parent = nullptr);

private slots:
    void Command1_Click();

private:
    void giaaperti();

    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
};

// Reads the next record of a walk on key 0 of `handle` into `buffer`: true
// with a record. The end of the key order ends the walk; a read that keeps
// failing ends it after `tentativi` tries, reported (5, archivio, posizione).
template <class R>
bool prossimorecord(qint32 handle, R& buffer, QString& chiave, qint16 archivio, qint16 posizione, int tentativi = 3);
