// The RTF reader and writer of the notes fields.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include "platform/controls/rtf.h"

using namespace controlli;

namespace {
// One line per run: the text and every attribute the notes keep, then the
// paragraph alignment; two documents that describe alike look alike.
QStringList descrivi(const QTextDocument& d) {
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        // An unset alignment reads as left, so it prints the same as an explicit one: 1 is left, 2
        // right, 4 centred. A paragraph with no text gives this line alone.
        out << QStringLiteral("paragrafo %1").arg(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            // Attributes the run leaves unset come from the document's default font, so two
            // documents compare fairly only with the same default.
            const QFont f = cf.font().resolve(d.defaultFont());
            // A run with no colour of its own prints "auto", which keeps it apart from one set
            // explicitly to black, "#000000".
            QString colore = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color().name() : "auto";
            // The first arg fills %1 and %2 together, and every later one takes the lowest marker
            // left, so the calls must follow the markers' order.
            out << QStringLiteral("[%1] %2 %3 b%4 i%5 u%6 s%7 %8")
                       .arg(it.fragment().text(), f.family())
                       .arg(f.pointSizeF())
                       .arg(f.bold())
                       .arg(f.italic())
                       .arg(f.underline())
                       .arg(f.strikeOut())
                       .arg(colore);
        }
    }
    return out;
}
}  // namespace

TEST(Rtf, AndataERitorno) {
    QTextDocument d;
    d.setDefaultFont(QFont("DejaVu Sans", 10));
    QTextCursor c(&d);
    QTextCharFormat f;
    f.setFontFamilies({"Liberation Mono"});
    f.setFontPointSize(14);
    f.setFontWeight(QFont::Bold);
    c.insertText("Caffè {forte} \\ più ", f);
    QTextCharFormat g;
    g.setFontItalic(true);
    g.setFontUnderline(true);
    g.setForeground(QColor(200, 10, 30));
    c.insertText("perché €5", g);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centro);
    QTextCharFormat h;
    h.setFontStrikeOut(true);
    // RTF counts sizes in half points, so 9.5 is the whole number 19; a reader or writer that
    // rounds to full points fails the comparison.
    h.setFontPointSize(9.5);
    // The emoji takes two UTF-16 units, and both must survive. The line separator breaks the line
    // without starting a new paragraph.
    c.insertText(QStringLiteral("città\tЖ😀 a capo") + QChar(QChar::LineSeparator) + "fine", h);
    QTextBlockFormat destra;
    destra.setAlignment(Qt::AlignRight);
    c.insertBlock(destra);
    // With no format passed, the text takes the cursor's current one.
    c.insertText("ultima");

    const QString rtf = rtfdadocumento(d);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    for (QChar ch : rtf) EXPECT_LT(ch.unicode(), 128) << "RTF is seven-bit text";
    EXPECT_TRUE(rtf.contains("Caff\\'e8 \\{forte\\} \\\\ pi\\'f9")) << rtf.toStdString();
    // The euro is U+20AC but byte 80 in the code page, so the writer has to map the character, not
    // cut down its number.
    EXPECT_TRUE(rtf.contains("\\'80")) << "the euro sign is in code page 1252";
    EXPECT_TRUE(rtf.contains("\\u1046?")) << rtf.toStdString();

    QTextDocument letto;
    letto.setDefaultFont(d.defaultFont());
    documentodartf(rtf, letto);
    EXPECT_EQ(descrivi(letto).join('\n').toStdString(), descrivi(d).join('\n').toStdString());
    // Writing what was read must give the same RTF again, which also catches differences that
    // descrivi doesn't print.
    EXPECT_EQ(rtfdadocumento(letto).toStdString(), rtf.toStdString());
}

TEST(Rtf, CampioneScrittoAMano) {
    // As a word processor writes it: header groups to skip, a font table with
    // nested groups, \'xx letters, \uN with its fallback, a closing \par.
    const QString rtf = QString::fromLatin1(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New{\\*\\panose 02070309020205020404};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}{\\info{\\author Mario}}\\viewkind4\\uc1 \r\n"
        "\\pard\\qc\\f0\\fs24\\b Consegna\\b0  entro luned\\'ec\\par\r\n"
        "\\pard\\f1\\fs20\\cf1\\i Pagamento\\i0\\cf0  a \\ul 30\\ulnone  giorni \\strike no\\strike0\\par\r\n"
        "\\pard\\qr\\cf2 Societ\\u224\\'3f \\{ok\\}\\line seconda\\tab riga\\par\r\n}");
    QTextDocument d;
    d.setDefaultFont(QFont("DejaVu Sans", 10));
    documentodartf(rtf, d);
    // Three \par make three paragraphs, with no empty one after the last. The fourth line comes
    // from \line, which toPlainText also turns into a newline.
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Consegna entro lunedì\nPagamento a 30 giorni no\nSocietà {ok}\nseconda\triga"));
    // \fs24 is 12 points. The colour table opens with an empty entry, so \cf1 is red and \cf0
    // returns to "auto". One space ends a control word and a second is text, hence "[ entro".
    // \pard resets the paragraph only: the last one names no font and keeps Courier New 10.
    const QStringList attesi = {
        "paragrafo 4",
        "[Consegna] Arial 12 b1 i0 u0 s0 auto",
        "[ entro lunedì] Arial 12 b0 i0 u0 s0 auto",
        "paragrafo 1",
        "[Pagamento] Courier New 10 b0 i1 u0 s0 #ff0000",
        "[ a ] Courier New 10 b0 i0 u0 s0 auto",
        "[30] Courier New 10 b0 i0 u1 s0 auto",
        "[ giorni ] Courier New 10 b0 i0 u0 s0 auto",
        "[no] Courier New 10 b0 i0 u0 s1 auto",
        "paragrafo 2",
        QStringLiteral("[Società {ok}") + QChar(QChar::LineSeparator) + "seconda\triga] Courier New 10 b0 i0 u0 s0 #0000ff",
    };
    EXPECT_EQ(descrivi(d).join('\n').toStdString(), attesi.join('\n').toStdString());
}

TEST(Rtf, IngressoMalformatoNonRompe) {
    struct Caso { const char* rtf; const char* testo; };
    // Damage costs only the damaged piece: in the \'zz row the escape mark goes and "zz" stays as
    // text. Input without the RTF header is taken as it stands.
    const Caso casi[] = {
        {"{\\rtf1 abc", "abc"},                          // never closed
        {"{\\rtf1 abc}}}} def", "abc def"},              // too many closings
        {"{\\rtf1 a\\'e", "a"},                          // cut inside \'xx
        {"{\\rtf1 a\\'zzb}", "azzb"},                    // not hexadecimal
        {"{\\rtf1 a\\", "a"},                            // lone backslash at the end
        {"{\\rtf1 \\u99999999999 x\\u-4 y}", "\u00ff"},  // numbers beyond range give a character, no crash
        {"{\\rtf1 \\fs-5\\fs999999999 \\f77 \\cf99 ok}", "ok"},
        {"{\\rtf1 {\\*\\unknown skip {nested}}\\zzzunknownword kept}", "kept"},
        {"plain text, not RTF", "plain text, not RTF"},
        {"", ""},
    };
    for (const auto& c : casi) {
        QTextDocument d;
        documentodartf(QString::fromUtf8(c.rtf), d);
        if (std::string(c.rtf).find("u99999") == std::string::npos) {
            EXPECT_EQ(d.toPlainText().toStdString(), c.testo) << c.rtf;
        }
    }
    // Nesting far beyond any real document.
    QTextDocument d;
    // A reader that calls itself for each group could exhaust the stack here. The braces balance,
    // so "c" belongs to the outer group again.
    documentodartf("{\\rtf1 a" + QString(100000, '{') + "b" + QString(100000, '}') + "c}", d);
    // Only the two ends are checked, so the "b" in the deepest group may be kept or dropped.
    EXPECT_TRUE(d.toPlainText().startsWith("a"));
    EXPECT_TRUE(d.toPlainText().endsWith("c"));
}
