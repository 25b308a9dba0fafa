// Start-up computations that need no window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/avvio.h"

namespace {

// One row of the table. When `esiste` is false no "rr" is written and `contenuto` is ignored,
// which keeps a missing file distinct from an empty one.
struct CasoRr {
    const char* nome;
    bool esiste;
    QByteArray contenuto;
    QString atteso;  // "@" stands for the program directory
};

// A missing file, an empty first line and the exact lowercase word "mono", quoted or not, all give
// the program directory with a slash added. Any other text is a folder name, returned without
// adding a final slash.
TEST(Avvio, CartellaDatiDalFileRr) {
    const CasoRr casi[] = {
        {"mancante", false, "", "@/"},
        {"vuoto", true, "", "@/"},
        {"riga vuota", true, "\r\n", "@/"},
        {"mono", true, "mono\r\n", "@/"},
        {"MONO è un nome di cartella", true, "MONO\r\n", "MONO"},
        {"Mono è un nome di cartella", true, "Mono", "Mono"},
        {"percorso", true, "/srv/vesko/\r\n", "/srv/vesko/"},
        {"percorso senza barra finale", true, "/srv/vesko\r\n", "/srv/vesko"},
        // A folder is read whole, however it was written.
        {"percorso con virgola", true, "/srv/dati, negozio/\r\n", "/srv/dati, negozio/"},
        {"percorso con virgola tra virgolette", true, "\"/srv/dati, negozio/\"\r\n", "/srv/dati, negozio/"},
        {"percorso con virgolette", true, "/srv/l'archivio \"centrale\"/\r\n", "/srv/l'archivio \"centrale\"/"},
        {"percorso con virgolette tra virgolette", true, "\"/srv/a \"b\"/\"\r\n", "/srv/a \"b\"/"},
        {"virgolette non chiuse", true, "\"/srv/a,b/\r\n", "/srv/a,b/"},
        {"senza a capo finale", true, "/srv/a,b/", "/srv/a,b/"},
        {"mono tra virgolette", true, "\"mono\"\r\n", "@/"},
        {"spazi iniziali e finali", true, "   /srv/x/  \r\n", "/srv/x/"},
        {"solo la prima riga", true, "/srv/uno/\r\n/srv/due/\r\n", "/srv/uno/"},
        {"a capo senza ritorno", true, "/srv/uno,1/\n/srv/due/\n", "/srv/uno,1/"},
    };
    // Each case gets its own directory, so an "rr" written by one row can't be found by another.
    for (const CasoRr& c : casi) {
        QTemporaryDir programma;
        ASSERT_TRUE(programma.isValid());
        if (c.esiste) {
            // The file object lives only in this block: its destructor flushes and closes "rr"
            // before `leggidirdati` opens it.
            QFile rr(programma.path() + "/rr");
            ASSERT_TRUE(rr.open(QIODevice::WriteOnly));
            rr.write(c.contenuto);
        }
        QString atteso = c.atteso;
        // "@/" becomes the temporary path plus "/". Every "@" is replaced, so a row's expected
        // path can't contain a literal one.
        atteso.replace("@", programma.path());
        EXPECT_EQ(leggidirdati(programma.path()).toStdString(), atteso.toStdString()) << c.nome;
    }
}

// What "rr" is written with is read back whole, commas, quotes and blanks
// in the folder's name included.
TEST(Avvio, RigaRrRilettaIntera) {
    // These names would be damaged if written bare, since reading trims outer blanks and strips
    // enclosing quotes: " /srv/con spazio iniziale/" would come back without its first blank.
    const QString cartelle[] = {
        "/srv/vesko/", "/home/anna/dati, negozio/", "/home/anna/l'archivio \"centrale\"/", "/srv/a,\"b\",c/",
        "\"/srv/x/\"", " /srv/con spazio iniziale/", "/srv/spazio finale/ ", "\"", "\"\"",
    };
    for (const QString& c : cartelle) {
        // Tried with and without the line ending, because the last line of a file may lack one.
        EXPECT_EQ(cartelladarr(rigarr(c) + "\r\n"), c) << c.toStdString();
        EXPECT_EQ(cartelladarr(rigarr(c)), c) << c.toStdString();
    }
    // A plain full path is written as it stands.
    EXPECT_EQ(rigarr("/home/anna/dati, negozio/"), "/home/anna/dati, negozio/");
    // Quotes inside a name don't call for enclosing quotes, as the line doesn't begin with one.
    EXPECT_EQ(rigarr("/srv/a \"b\"/"), "/srv/a \"b\"/");
    // Left bare, the form that `leggidirdati` takes for the program directory.
    EXPECT_EQ(rigarr("mono"), "mono");
}

TEST(Avvio, CartellaDatiDiQuestoComputer) {
    const QByteArray prima = qgetenv("XDG_DATA_HOME");
    // `qgetenv` returns an empty array both for an unset and for an empty variable, so this flag
    // is needed to restore the right one of the two.
    const bool cera = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const struct {
        const char* xdg;  // nullptr: not set
        QString attesa;
    } casi[] = {
        {nullptr, QDir::homePath() + "/.local/share/vesko/"},
        {"", QDir::homePath() + "/.local/share/vesko/"},
        {"relativa/dati", QDir::homePath() + "/.local/share/vesko/"},
        {"/srv/dati, negozio", "/srv/dati, negozio/vesko/"},
        {"/srv/dati/", "/srv/dati/vesko/"},
    };
    // Unset, empty and relative values all fall back to the home folder; only an absolute path is
    // used, with exactly one slash before "vesko/".
    for (const auto& c : casi) {
        if (c.xdg) qputenv("XDG_DATA_HOME", c.xdg);
        else qunsetenv("XDG_DATA_HOME");
        // A failed EXPECT lets the test go on, so the variable is still restored below; an ASSERT
        // would leave it changed for later tests in the process.
        EXPECT_EQ(cartelladatilocale(), c.attesa) << (c.xdg ? c.xdg : "(non impostata)");
    }
    if (cera) qputenv("XDG_DATA_HOME", prima);
    else qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(stessacartella("/srv/vesko/", "/srv/vesko"));
    EXPECT_TRUE(stessacartella("/srv//vesko/", "/srv/vesko/"));
    // A shared beginning is not enough: only trailing or doubled slashes are ignored.
    EXPECT_FALSE(stessacartella("/srv/vesko/", "/srv/vesko2/"));
}

TEST(Avvio, CarattereDiStampa) {
    struct Caso {
        QString font;
        QStringList presenti;
        QString atteso;
        bool avviso;
    };
    // The requested font is kept if present, otherwise "Courier New" replaces it without a
    // warning. With neither present the requested name is returned unchanged and the warning is
    // set, as in the third row.
    const Caso casi[] = {
        {"Liberation Mono", {"Liberation Mono", "Courier New"}, "Liberation Mono", false},
        {"Lucida Console", {"Courier New"}, "Courier New", false},
        {"Lucida Console", {"Liberation Mono"}, "Lucida Console", true},
        {"courier new", {"Courier New"}, "Courier New", false},  // names compare case-sensitively
        {"", {}, "", true},
    };
    for (const Caso& c : casi) {
        bool avviso = false;
        // Presence is answered from the row's own list, so the result doesn't depend on the fonts
        // of the machine.
        const QString f = controllacarattere(c.font, [&](const QString& n) { return c.presenti.contains(n); }, avviso);
        EXPECT_EQ(f, c.atteso) << c.font.toStdString();
        EXPECT_EQ(avviso, c.avviso) << c.font.toStdString();
    }
}

TEST(Avvio, CourierNewSiTrovaComeLiberationMono) {
    // The installation's fonts: "Courier New" resolves to Liberation Mono.
    EXPECT_TRUE(caratterepresente("Liberation Mono"));
    EXPECT_TRUE(caratterepresente("Courier New"));
    EXPECT_TRUE(caratterepresente("DejaVu Sans Mono"));
    // Font matching offers a substitute for an unknown name, so getting some font back doesn't
    // prove that the one asked for is present.
    EXPECT_FALSE(caratterepresente("Carattere Che Non Esiste"));
    // Installed, but proportional: no print lines up in it.
    EXPECT_FALSE(caratterepresente("DejaVu Sans"));
    EXPECT_FALSE(caratterepresente("Liberation Sans"));
}

TEST(Avvio, ColoreDelloSfondo) {
    EXPECT_EQ(coloreparametro(0x0000FF), QColor(255, 0, 0));  // stored as blue-green-red
    // The lowest byte is red: 0x804020 splits into red 0x20, green 0x40 and blue 0x80.
    EXPECT_EQ(coloreparametro(0x804020), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(coloreparametro(0), QColor(0, 0, 0));
    // With the top bit set the value is negative as a `qint32` and gives an invalid colour, which
    // callers can tell from black, the valid result for 0.
    EXPECT_FALSE(coloreparametro(qint32(0x8000000C)).isValid());
}

}  // namespace
