// The rich-text box with long notes and pasted text: its RTF kept paragraph
// by paragraph agrees with the RTF written whole after every kind of edit;
// a pasted text is cleaned of what the RTF cannot hold; a run of letters
// longer than any word breaks its lines anywhere.
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/controls/camporicco.h"
#include "platform/controls/rtf.h"

using namespace controlli;

namespace {

// The field's RTF, kept as it changed, reads back as the document it shows,
// and as the whole writer would write it.
void concorda(CampoRicco& campo, const char* passo) {
    SCOPED_TRACE(passo);
    const QString tenuto = campo.testortf();
    QTextDocument letto;
    letto.setDefaultFont(campo.document()->defaultFont());
    documentodartf(tenuto, letto);
    EXPECT_EQ(letto.toPlainText(), campo.testo());
    EXPECT_EQ(campo.testo(), campo.toPlainText());
    EXPECT_EQ(rtfdadocumento(letto).toStdString(), rtfdadocumento(*campo.document()).toStdString());
}

QString rtfditesto(const QString& testo) {
    QTextDocument d;
    d.setDefaultFont(QFont("DejaVu Sans", 10));
    d.setPlainText(testo);
    return rtfdadocumento(d);
}

void seleziona(CampoRicco& campo, int da, int a) {
    QTextCursor c = campo.textCursor();
    c.setPosition(da);
    c.setPosition(a, QTextCursor::KeepAnchor);
    campo.setTextCursor(c);
}

}  // namespace

TEST(NoteLunghe, LaRtfTenutaPerParagrafiConcordaConQuellaScrittaIntera) {
    CampoRicco campo;
    campo.document()->setDefaultFont(QFont("DejaVu Sans", 10));
    campo.show();
    QString righe;
    for (int i = 1; i <= 200; ++i) righe += QStringLiteral("%1riga %2 del promemoria").arg(i > 1 ? "\n" : "").arg(i);
    campo.impostatestortf(rtfditesto(righe));
    concorda(campo, "caricata");
    // Written left to right: no paragraph has its direction sought in its letters.
    EXPECT_EQ(campo.document()->defaultTextOption().textDirection(), Qt::LeftToRight);
    campo.setFocus();
    campo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&campo, "fine");
    concorda(campo, "tasti in fondo");
    seleziona(campo, 30, 30);
    QTest::keyClick(&campo, Qt::Key_Return);
    concorda(campo, "un paragrafo spezzato");
    QTest::keyClick(&campo, Qt::Key_Backspace);
    QTest::keyClick(&campo, Qt::Key_Backspace);
    concorda(campo, "due paragrafi uniti");
    seleziona(campo, 0, 0);
    campo.impostaallineamento(CampoRicco::centro);
    QTest::keyClick(&campo, Qt::Key_Return);
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_TRUE(campo.testo().startsWith("\n\nriga 1 del"));
    concorda(campo, "due paragrafi vuoti centrati");
    QTest::keyClick(&campo, Qt::Key_Return, Qt::ShiftModifier);
    campo.incolla(QStringLiteral("spazio") + QChar(QChar::Nbsp) + "unito");
    concorda(campo, "a capo nella riga e uno spazio unito");
    seleziona(campo, 100, 400);
    campo.incolla("tre\nrighe\nincollate");
    concorda(campo, "incollato sopra una selezione di più paragrafi");
    seleziona(campo, 50, 700);
    campo.impostacaratteresel({"Liberation Mono", 14, true, true, false, true, QColor(Qt::red)});
    concorda(campo, "carattere di una selezione");
    seleziona(campo, 500, 900);
    campo.impostaallineamento(CampoRicco::destra);
    concorda(campo, "allineamento");
    seleziona(campo, 0, 60);
    QTest::keyClick(&campo, Qt::Key_Delete);
    concorda(campo, "cancellato l'inizio");
    campo.undo();
    concorda(campo, "annullato");
    campo.selectAll();
    QTest::keyClick(&campo, Qt::Key_X);
    concorda(campo, "tutto sostituito");
    campo.clear();
    QTest::keyClicks(&campo, "di nuovo");
    concorda(campo, "svuotata e riscritta");
    campo.setPlainText(righe);
    concorda(campo, "testo messo dal programma");
    campo.document()->setDefaultFont(QFont("Liberation Serif", 12));
    concorda(campo, "altro carattere del documento");
}

// What a note cannot hold goes; line breaks of every kind stay breaks.
TEST(NoteLunghe, IlTestoIncollatoVienePulito) {
    const QString surrogato = QString(QChar(0xd83d)), coppia = QStringLiteral("😀");
    const QString ls = QString(QChar(QChar::LineSeparator));
    const struct {
        const char* caso;
        QString incollato;
        QString tenuto;
    } casi[] = {
        {"campanello ed escape", QStringLiteral("allarme\a\x1b[1mrosso\x1b[0m fine"), "allarme[1mrosso[0m fine"},
        {"nul", QStringLiteral("a") + QChar(0) + "b", "ab"},
        {"cr lf e cr soli", "uno\r\ndue\rtre\nquattro", "uno\ndue\ntre\nquattro"},
        {"salto pagina e fine riga", QStringLiteral("uno\fdue") + QChar(0x85) + "tre", "uno\ndue\ntre"},
        {"tabulazione verticale", "uno\vdue", "uno" + ls + "due"},
        {"tabulazione", "a\tb", "a\tb"},
        {"a capo in fondo", "uno\r\ndue\r\n", "uno\ndue\n"},
        {"righe vuote in fondo", "uno\n\n\n", "uno\n\n\n"},
        {"byte-order mark", QChar(0xfeff) + QStringLiteral("inizio") + QChar(0xfeff), "inizio"},
        {"surrogato solo", "a" + surrogato + "b" + QChar(0xdc00), "ab"},
        {"coppia di surrogati", "a" + coppia + "b", "a" + coppia + "b"},
        {"controlli C1 e DEL", QStringLiteral("a") + QChar(0x7f) + QChar(0x80) + QChar(0x9f) + "b", "ab"},
        {"segni del documento", QStringLiteral("a") + QChar(0xfffc) + QChar(0xfdd0) + QChar(0xfdd1) + "b", "ab"},
        {"lettere e simboli", QStringLiteral("città € ½ Ж"), QStringLiteral("città € ½ Ж")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(testoammesso(c.incollato), c.tenuto);
        // In a note: the text shown, the RTF read back as the same text.
        CampoRicco campo;
        campo.incolla(c.incollato);
        QString atteso = c.tenuto;
        atteso.replace(ls, "\n");
        EXPECT_EQ(campo.testo(), atteso);
        QTextDocument letto;
        documentodartf(campo.testortf(), letto);
        EXPECT_EQ(letto.toPlainText(), campo.testo());
    }
}

// The platform's paste and drop bring the text as the edit menu does; a
// formatted text too, whose pictures the note could not keep.
class CampoPiattaforma : public CampoRicco {
public:
    using CampoRicco::insertFromMimeData;
};

TEST(NoteLunghe, IncollaDellaPiattaformaPulisceComeIlMenu) {
    CampoPiattaforma campo;
    QMimeData dati;
    dati.setText("rosso\a PAROLA\r\nfine");
    dati.setHtml("<b>rosso PAROLA</b><img src=\"x.png\"><br>fine");
    campo.insertFromMimeData(&dati);
    EXPECT_EQ(campo.testo(), "rosso PAROLA\nfine");
}

// Broken at word boundaries, a line looks for a boundary to the end of the
// word: a note with a run of letters longer than any word is broken
// anywhere, and the next note without one at word boundaries again.
TEST(NoteLunghe, UnaParolaSenzaFineVaACapoOvunque) {
    CampoRicco campo;
    campo.show();
    const QString normale = rtfditesto("parole normali, " + QString(1000, 'x'));
    const QString lunga = rtfditesto("inizio " + QString(1001, 'x'));
    campo.impostatestortf(normale);
    EXPECT_EQ(campo.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    campo.impostatestortf(lunga);
    EXPECT_EQ(campo.wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(campo.document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    campo.impostatestortf(normale);
    EXPECT_EQ(campo.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Typed or pasted: from the change on.
    campo.setFocus();
    campo.moveCursor(QTextCursor::End);
    QTest::keyClick(&campo, Qt::Key_X);
    EXPECT_EQ(campo.wordWrapMode(), QTextOption::WrapAnywhere);
    // An emptied note starts again at word boundaries.
    campo.clear();
    EXPECT_EQ(campo.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    campo.incolla(QString(2000, 'y'));
    EXPECT_EQ(campo.wordWrapMode(), QTextOption::WrapAnywhere);
}
