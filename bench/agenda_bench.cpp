// Benchmark of the agenda's long notes, through the window as a user works
// it: text pasted by the edit menu's "Incolla", the day moved away and back,
// keys typed at the start, in the middle and at the end of the note. Timed:
//   paste       20.000 short lines pasted on 15/06/2024
//   show        16/06 chosen on the calendar, then 15/06 again, until the
//               window is drawn
//   document    the same stored rich text read into a document not shown
//               (the baseline of each show)
//   key         one key typed in the note and stored
//   write       the same record written once through the archive layer
//               (the baseline of each key: the write the note asks at each
//               key)
// on four notes: the 20.000 lines, a pasted megabyte (23.000 lines of 45
// characters), a megabyte in 1.000 paragraphs of 1.000 characters, and a
// note of 200.000 letters without a blank, stored and pasted.
// Prints:
//   texts_equal <0|1>        after each paste and each key the stored plain
//                            text is the text of the stored rich text (goal 1)
//   shown_equal <0|1>        the day shown again shows its stored text (goal 1)
//   lines_show_ratio <x>     show over document, 20.000 lines (goal <= 1,5)
//   megabyte_show_ratio <x>  the same, a megabyte (goal <= 1,5)
//   paragraphs_show_ratio <x>  the same, a megabyte in 1.000 paragraphs
//   unbroken_show_ratio <x>  the same, 200.000 letters (a document not shown
//                            lays out nothing, and this one line is all)
//   unbroken_show_paste_ratio <x>  its show over its paste (goal: about 1)
//   megabyte_key_ratio <x>   a key at the end over the write, in the
//                            megabyte note (the mean of 20 keys)
//   unbroken_key_ratio <x>   the same, in the 200.000 letters pasted
//   <note>_key_<place>_ratio <x>  the median key typed at the start, in the
//                            middle or at the end of the 20.000 lines, the
//                            megabyte or the megabyte in paragraphs, over the
//                            median write of the same record (goal <= 2)
//   keys_over_100ms <n>      the keys of those nine places that took more
//                            than 0,1 s (goal 0)
// Each show is the minimum of 3 runs, each place's key and write the median
// of 15; the seconds (the goals: a show of 20.000 lines within 0,5 s, a key
// within 0,1 s) go to the error output. The data live in a new folder beside
// the program, removed at the end whatever happens.
// Usage: agenda_bench. With VESKO_BENCH_RIGHE=n (see banco.h) n lines in
// place of 20.000 and of 23.000, n paragraphs in place of 1.000 and 10n
// letters in place of 200.000, each step once, untimed, and only the two
// agreement figures printed.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMenu>
#include <QTextDocument>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "banco.h"
#include "platform/controls/calendario.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/rtf.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "statistics/agenda.h"
#include "statistics/notegiornaliere.h"

namespace {

constexpr const char* programma = "agenda_bench";
const QDate giorno(2024, 6, 15);

// No one at the screen; the clipboard holds what the run pastes.
class Scrivania : public banco::Nessuno {
public:
    Scrivania() : banco::Nessuno(programma) {}
    QString appunti() override { return testo; }
    QString testo;
};

recagenda registrata(const QDate& d) {
    recagenda r;
    QString trovata, primaria;
    VmxGet(hgg, 0, 1, chiavegiorno(numerogiorno(d)), trovata, primaria, r);
    return r;
}

// The stored plain text is what the stored rich text reads as.
bool concordi(const QDate& d) {
    const recagenda r = registrata(d);
    QTextDocument letto;
    controlli::documentodartf(r.testortf, letto);
    return !r.testo.isEmpty() && letto.toPlainText() == r.testo;
}

struct Misure {
    double mostra = std::numeric_limits<double>::max();
    double documento = std::numeric_limits<double>::max();
    double tasto = 0;
    double scrittura = 0;
};

// Keys typed at one place of a note: the median key, the median write of
// the same record, the slowest key, in seconds; the keys over 0,1 s.
struct Tasti {
    double tasto = 0;
    double scrittura = 0;
    double lento = 0;
    int oltre = 0;
};

// The three places a key is typed at.
enum Luogo { inizio, mezzo, fine };
constexpr const char* nomiluoghi[] = {"start", "middle", "end"};

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class Banco {
public:
    Banco(Scrivania& s, bool verifica) : s_(s), verifica_(verifica) {
        w_.show();
        (void)QTest::qWaitForWindowExposed(&w_);
    }

    void scegli(const QDate& d) {
        w_.CSCalendar1->impostadata(d);
        w_.repaint();
        QApplication::processEvents();
    }

    // Pasted through the edit menu on `d`; the seconds.
    double incolla(const QDate& d, const QString& testo) {
        scegli(d);
        w_.RichTextBox1->setFocus();
        s_.testo = testo;
        const double t = banco::misura([&] {
            controlli::aprimenumodifica(w_.RichTextBox1, w_.RichTextBox1->mapToGlobal(QPoint(5, 5)));
            controlli::menumodifica()->findChild<QAction*>(QStringLiteral("popincolla"))->trigger();
            controlli::menumodifica()->hide();
            w_.repaint();
        });
        uguali = concordi(d) && uguali;
        return t;
    }

    // The day moved away and back, and the same rich text read apart.
    void mostra(const QDate& d, Misure& m) {
        const QString rtf = registrata(d).testortf;
        for (int giro = 0; giro < (verifica_ ? 1 : 3); ++giro) {
            scegli(d.addDays(1));
            m.mostra = std::min(m.mostra, banco::misura([&] { scegli(d); }));
            mostrata = w_.RichTextBox1->toPlainText() == registrata(d).testo && mostrata;
            m.documento = std::min(m.documento, banco::misura([&] {
                QTextDocument apart;
                apart.setDefaultFont(w_.RichTextBox1->document()->defaultFont());
                controlli::documentodartf(rtf, apart);
            }));
        }
    }

    // Keys typed at the end of the note of `d`, and the record written.
    void tasti(const QDate& d, Misure& m) {
        scegli(d);
        w_.RichTextBox1->setFocus();
        w_.RichTextBox1->moveCursor(QTextCursor::End);
        const int quanti = verifica_ ? 1 : 20;
        m.tasto = banco::misura([&] {
                      for (int i = 0; i < quanti; ++i) QTest::keyClick(w_.RichTextBox1, Qt::Key_A);
                  }) / quanti;
        uguali = concordi(d) && uguali;
        const recagenda r = registrata(d);
        m.scrittura = banco::misura([&] {
                          for (int i = 0; i < quanti; ++i) VmxPut(hgg, chiavegiorno(numerogiorno(d)), r, 0);
                      }) / quanti;
    }

    // Keys typed one by one at `luogo` of the note of `d`, the caret put
    // there before each, each timed with the note drawn again; then the
    // record stored by the last one written as many times.
    Tasti tastiin(const QDate& d, Luogo luogo) {
        scegli(d);
        w_.RichTextBox1->setFocus();
        // Laid out whole, as the field does between a show and the user's
        // first key while it waits for it.
        (void)w_.RichTextBox1->document()->documentLayout()->documentSize();
        const int quanti = verifica_ ? 1 : 15;
        std::vector<double> tasti, scritture;
        for (int i = 0; i < quanti; ++i) {
            QTextCursor c = w_.RichTextBox1->textCursor();
            const int ultimo = w_.RichTextBox1->document()->characterCount() - 1;
            c.setPosition(luogo == inizio ? 0 : luogo == mezzo ? ultimo / 2 : ultimo);
            w_.RichTextBox1->setTextCursor(c);
            w_.RichTextBox1->viewport()->repaint();
            tasti.push_back(banco::misura([&] {
                QTest::keyClick(w_.RichTextBox1, Qt::Key_A);
                w_.RichTextBox1->viewport()->repaint();
            }));
        }
        uguali = concordi(d) && uguali;
        const recagenda r = registrata(d);
        for (int i = 0; i < quanti; ++i)
            scritture.push_back(banco::misura([&] { VmxPut(hgg, chiavegiorno(numerogiorno(d)), r, 0); }));
        return {mediana(tasti), mediana(scritture), *std::max_element(tasti.begin(), tasti.end()),
                int(std::count_if(tasti.begin(), tasti.end(), [](double t) { return t > 0.1; }))};
    }

    AGENDA& finestra() { return w_; }
    bool uguali = true;
    bool mostrata = true;

private:
    Scrivania& s_;
    bool verifica_;
    AGENDA w_;
};

QString righe(int quante, int lunghezza) {
    QString t;
    t.reserve(qsizetype(quante) * (lunghezza + 1));
    for (int i = 1; i <= quante; ++i) {
        QString r = QStringLiteral("%1 promemoria del giorno, cliente e ordine ").arg(i, 6, 10, QLatin1Char('0'));
        while (r.size() < lunghezza) r += r;
        t += r.left(lunghezza);
        if (i < quante) t += '\n';
    }
    return t;
}

int corpo(const QString& cartella) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "agenda_bench";
    char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    Scrivania s;
    ui::installarisponditore(&s);
    dirdati = cartella + '/';
    utente = QStringLiteral("amministratore");
    ui::impostaoggi(giorno);
    const VoceCatalogo* v = vocecatalogo("gg");
    if (VmxCreate(nomearchivio("gg"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica) != 0) return 1;

    const int verifica = banco::righeverifica();
    const int quante = verifica ? verifica : 20000;
    const int megarighe = verifica ? verifica : 23000;
    const int lettere = verifica ? verifica * 10 : 200000;
    const int paragrafi = verifica ? verifica : 1000;
    const QDate mega = giorno.addDays(10), intera = giorno.addDays(20), inparagrafi = giorno.addDays(30);
    Misure righeM, megaM, interaM, paragrafiM;
    double tincolla = 0, tincollamega = 0, tincollaintera = 0;
    // The keys of each note typed at each place.
    const char* notetasti[] = {"lines", "megabyte", "paragraphs"};
    Tasti luoghi[3][3];
    {
        Banco b(s, verifica != 0);
        auto tastiovunque = [&](const QDate& d, int nota) {
            for (Luogo l : {inizio, mezzo, fine}) luoghi[nota][l] = b.tastiin(d, l);
        };
        tincolla = b.incolla(giorno, righe(quante, 20));
        b.mostra(giorno, righeM);
        tastiovunque(giorno, 0);
        tincollamega = b.incolla(mega, righe(megarighe, 45));
        b.mostra(mega, megaM);
        b.tasti(mega, megaM);
        tastiovunque(mega, 1);
        b.incolla(inparagrafi, righe(paragrafi, 1000));
        b.mostra(inparagrafi, paragrafiM);
        tastiovunque(inparagrafi, 2);
        // A note stored elsewhere: 200.000 letters in one word.
        b.scegli(intera.addDays(-1));
        {
            controlli::CampoRicco c;
            c.setPlainText(QString(lettere, QLatin1Char('x')));
            if (VmxPut(hgg, chiavegiorno(numerogiorno(intera)), recagenda{c.toPlainText(), c.testortf()}, 0) != 0)
                return 1;
        }
        b.mostra(intera, interaM);
        // The same letters pasted on the next day, and keys typed there.
        tincollaintera = b.incolla(intera.addDays(1), QString(lettere, QLatin1Char('x')));
        b.tasti(intera.addDays(1), interaM);
        std::printf("texts_equal %d\n", b.uguali ? 1 : 0);
        std::printf("shown_equal %d\n", b.mostrata ? 1 : 0);
        b.finestra().close();
    }
    ui::installarisponditore(nullptr);
    if (s.messaggi != 0) return 1;
    if (verifica) return 0;
    std::fprintf(stderr, "%s: incolla %d righe %.3f s, un megabyte %.3f s\n", programma, quante, tincolla,
                 tincollamega);
    for (const auto& [nome, m] : {std::pair{"lines", righeM}, std::pair{"megabyte", megaM},
                                  std::pair{"paragraphs", paragrafiM}, std::pair{"unbroken", interaM}}) {
        std::fprintf(stderr, "%s: %s mostra %.3f s, documento a parte %.3f s", programma, nome, m.mostra, m.documento);
        if (m.tasto > 0) std::fprintf(stderr, ", tasto %.4f s, scrittura %.4f s", m.tasto, m.scrittura);
        std::fprintf(stderr, "\n");
        std::printf("%s_show_ratio %.2f\n", nome, m.mostra / m.documento);
    }
    std::fprintf(stderr, "%s: incolla %d lettere %.3f s\n", programma, lettere, tincollaintera);
    std::printf("unbroken_show_paste_ratio %.2f\n", interaM.mostra / tincollaintera);
    std::printf("megabyte_key_ratio %.2f\n", megaM.tasto / megaM.scrittura);
    std::printf("unbroken_key_ratio %.2f\n", interaM.tasto / interaM.scrittura);
    int oltre = 0;
    for (int n = 0; n < 3; ++n) {
        for (Luogo l : {inizio, mezzo, fine}) {
            const Tasti& t = luoghi[n][l];
            std::fprintf(stderr, "%s: %s tasto in %s %.4f s (il più lento %.4f s), scrittura %.4f s\n", programma,
                         notetasti[n], nomiluoghi[l], t.tasto, t.lento, t.scrittura);
            std::printf("%s_key_%s_ratio %.2f\n", notetasti[n], nomiluoghi[l], t.tasto / t.scrittura);
            oltre += t.oltre;
        }
    }
    std::printf("keys_over_100ms %d\n", oltre);
    return 0;
}

}  // namespace

int main() { return banco::inunacartella(programma, corpo); }
