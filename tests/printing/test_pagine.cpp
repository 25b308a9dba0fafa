// The page builder of the reports: where pages break, what each page begins
// and ends with, where the closing lines go.
#include <gtest/gtest.h>

#include "printing/pagine.h"

namespace {

using stampa::Pagine;

// Heading "T" and "P<page>", counted; "--" ends a page that breaks.
Pagine costruttore(int righepagina) {
    return Pagine(righepagina, [](int pagina) { return QStringList{"T", "P" + QString::number(pagina)}; }, {"--"});
}

// Steps, space-separated: "x" a line then the check, "+x" a line with no
// check, "~x" a line out of the count, "[x|y]" a group, "{x|y}" lines kept
// together within the page's lines, "?" a check alone.
void esegui(Pagine& p, const QString& passi) {
    for (const QString& passo : passi.split(' ', Qt::SkipEmptyParts)) {
        if (passo == "?")
            p.controlla();
        else if (passo.startsWith('+'))
            p.aggiungi(passo.mid(1));
        else if (passo.startsWith('~'))
            p.aggiungifuoriconto(passo.mid(1));
        else if (passo.startsWith('['))
            p.gruppo(passo.mid(1, passo.size() - 2).split('|'));
        else if (passo.startsWith('{'))
            p.insieme(passo.mid(1, passo.size() - 2).split('|'));
        else
            p.riga(passo);
    }
}

// Pages as "a,b / c": pages apart by " / ", lines by ",".
QString testo(const std::vector<QStringList>& pagine) {
    QStringList t;
    for (const QStringList& p : pagine) t << p.join(',');
    return t.join(" / ");
}

}  // namespace

TEST(Pagine, TabellaDeiSalti) {
    using C = Pagine::Chiusura;
    struct Caso {
        int righepagina;
        const char* passi;
        const char* chiusura;
        C modo;
        const char* attese;
    };
    const Caso casi[] = {
        // The heading counts: the page breaks once its lines pass 4.
        {4, "a b c d e", "fine", C::sullapagina, "T,P1,a,b,c,-- / T,P2,d,e,fine"},
        // Broken by the last line: the closing lines begin the next page.
        {4, "a b c", "fine", C::sullapagina, "T,P1,a,b,c,-- / T,P2,fine"},
        // A group is never split: c and d stay together past the count.
        {4, "a b [c|d] e", "", C::sullapagina, "T,P1,a,b,c,d,-- / T,P2,e"},
        // Kept within the page's lines: c and d go to a new page together;
        // lines that fit stay; a page holding its heading alone takes them
        // even past its count, and breaks after them.
        {4, "a b {c|d} e", "", C::sullapagina, "T,P1,a,b,-- / T,P2,c,d,e,-- / T,P3"},
        {5, "a {b|c}", "", C::sullapagina, "T,P1,a,b,c"},
        {4, "{a|b|c}", "", C::sullapagina, "T,P1,a,b,c,-- / T,P2"},
        {4, "a {b|c|d}", "", C::sullapagina, "T,P1,a,-- / T,P2,b,c,d,-- / T,P3"},
        // Lines with no check wait for the next one.
        {4, "+a +b +c +d ?", "", C::sullapagina, "T,P1,a,b,c,d,-- / T,P2"},
        // A line out of the count.
        {3, "a ~b c d", "", C::sullapagina, "T,P1,a,b,c,-- / T,P2,d"},
        // One line a page, and headings as tall as the page or taller: one
        // page per check, never more.
        {1, "a b", "fine", C::sullapagina, "T,P1,a,-- / T,P2,b,-- / T,P3,fine"},
        {2, "? ? a", "", C::sullapagina, "T,P1,a,-- / T,P2"},
        {1, "? ? a", "", C::sullapagina, "T,P1,-- / T,P2,-- / T,P3,a,-- / T,P4"},
        {0, "?", "fine", C::sullapagina, "T,P1,-- / T,P2,fine"},
        {-5, "a", "", C::sullapagina, "T,P1,a,-- / T,P2"},
        // Closing lines kept on the page pass its count; kept whole they go
        // to a new page, unless the page holds its heading alone.
        {4, "a", "x|y|z", C::sullapagina, "T,P1,a,x,y,z"},
        {4, "a", "x|y|z", C::intera, "T,P1,a,-- / T,P2,x,y,z"},
        {4, "a", "x", C::intera, "T,P1,a,x"},
        {1, "", "x|y", C::intera, "T,P1,x,y"},
        {4, "", "", C::sullapagina, "T,P1"},
    };
    for (const Caso& c : casi) {
        Pagine p = costruttore(c.righepagina);
        esegui(p, c.passi);
        const QString chiusura = c.chiusura;
        const auto pagine = p.chiudi(chiusura.isEmpty() ? QStringList() : chiusura.split('|'), c.modo);
        EXPECT_EQ(testo(pagine), c.attese) << c.righepagina << " " << c.passi << " " << c.chiusura;
    }
}

// A long line parted at its blanks into lines of at most the columns, its
// parts after the first indented; a word longer than a line cut; nothing of
// the text lost but the blanks it is parted at.
TEST(Pagine, UnaRigaLungaVaACapo) {
    const struct {
        const char* riga;
        int colonne, rientro;
        QStringList attese;
    } casi[] = {
        {"uno due tre", 11, 2, {"uno due tre"}},
        {"uno due tre", 10, 2, {"uno due", "  tre"}},
        {"uno due tre quattro", 9, 2, {"uno due", "  tre", "  quattro"}},
        {"uno due tre quattro", 7, 2, {"uno due", "  tre", "  quatt", "  ro"}},
        {"uno due tre", 3, 0, {"uno", "due", "tre"}},
        {"abcdefghij kl", 4, 1, {"abcd", " efg", " hij", " kl"}},
        {" abcdef", 4, 0, {" abc", "def"}},
        {"", 4, 0, {""}},
        {"uno due", 2, 2, {"uno due"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(stampa::acapo(c.riga, c.colonne, c.rientro), c.attese) << c.riga << " " << c.colonne;
}

TEST(Pagine, UnaRigaAPaginaSuMilleRighe) {
    Pagine p = costruttore(1);
    for (int i = 0; i < 1000; ++i) p.riga(QString::number(i));
    EXPECT_EQ(p.pagina(), 1001);
    EXPECT_EQ(p.righe(), 2);
    const auto pagine = p.chiudi();
    ASSERT_EQ(pagine.size(), 1001u);
    EXPECT_EQ(pagine[999], (QStringList{"T", "P1000", "999", "--"}));
    EXPECT_EQ(pagine[1000], (QStringList{"T", "P1001"}));
}
