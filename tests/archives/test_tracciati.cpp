// Record types: the creation specifications derived from their field lists,
// and the storage encoding there and back.
#include <QStringList>
#include <gtest/gtest.h>

#include "archives/archivi.h"
#include "archives/tracciati.h"

namespace {

// Checks that the record types' field lists give the creation strings, key lengths and options
// written out here, and that records survive storage. Expected rows are matched to catalogue
// entries by archive code. The later tests fill a record, pass it through codifica and decodifica
// and compare what comes back. They also pin what a failed, partial or repeated read does to a
// buffer already holding values.
struct Creazione {
    const char* codice;
    qint16 lunghezzachiave;
    qint32 opzioni;
    QString specifica;
};

// Joins the copies with commas and puts none at either end: ripeti("$", 3) gives "$,$,$", and the
// caller adds the commas around it. With volte 0 those outer commas would enclose an empty field.
QString ripeti(const char* campo, int volte) {
    QStringList l;
    for (int i = 0; i < volte; ++i) l << campo;
    return l.join(',');
}

}  // namespace

TEST(Tracciati, SpecificheDiCreazioneComeDaCatalogo) {
    const std::vector<Creazione> attese = {
        // company and company-and-year archives, as created
        {"ssmod", 1, 0, "$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$,$"},
        {"ct", 1, 0, "$,$,$,$,$,$"},
        {"pc", 5, 0, "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,%,%,%,%,%,A31$,A31$,A31$,$,$,$,#,#,#,#,#,#,$"},
        {"pr", 10, 0, "&,$"},
        {"iv", 8, 0, "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$"},
        {"ia", 8, 0, "$,x5$,$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$"},
        {"ic", 8, 0, "$,x8$,$,#,$,$,#,#,x5$,x8$,#,#,$,$"},
        {"tt", 8, 0, "x8$,$,$,$,$"},
        {"si", 1, 0, "#############"},
        {"sd", 8, 0, "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#"},
        {"sf", 8, 0, "$,$,x5$,#,x8$,$,x13$,$,$,$"},
        {"ma", 15, 0,
         "x13$,x13$,x13$,x30$,x10$,$,$,#,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,$,$,#,#,#,$,$,#,#,$,$,$,$,A51#,$,$,#,#"},
        {"mm", 8, 5120, "x2$,x8$,$,x13$,#,#,x5$,$,$,$,X10$,$,$,$,$,$"},
        {"xx", 8, 5120,
         "x6$,x6$,x6$,x6$,x6$,x7$,x6$,x6$,x7$,x6$,x6$,x6$,$,$,$,$,$,$,$,$,$,$,$,$,%,x5$,x5$,x6$,#,#,#,#,%,$,%,%,#,$,"
         "$,$,$,$,$,A101$,A101$,A101#,A101#,A101%,A101%,A101%,A101#,A101$,A101$,#,%,A25$,A25#,A25#,A25#,#,#,$,$,%,%,"
         "$,$,$,%,#,#,$,$,$,$,$,#,#,%,%"},
        // installation archives
        {"dataz", 2, 0, "x40$,$,$,$,%,%,$"},
        {"gg", 30, 0, "$,$"},
        {"civa", 2, 0, "x2$,#,%,$"},
        {"cpag", 4, 0, "x40$,$,%,%,%,%,%"},
        {"modulo", 40, 0, "%,%,%,%,$,A51$,A51$,$"},
        {"param", 1, 0,
         "A51$,A51$,A51$,&," + ripeti("$", 5) + "," + ripeti("#", 13) + "," + ripeti("%", 26) + ",A23&,$,A21$," +
             ripeti("$", 13)},
    };
    // The loop below looks up only the codes listed above, so an entry added to the catalogue
    // alone would go unseen without this count.
    ASSERT_EQ(attese.size(), catalogo().size());
    for (const auto& a : attese) {
        SCOPED_TRACE(a.codice);
        const VoceCatalogo* v = vocecatalogo(a.codice);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->specifica.toStdString(), a.specifica.toStdString());
        EXPECT_EQ(v->lunghezzachiave, a.lunghezzachiave);
        EXPECT_EQ(v->opzioni, a.opzioni);
        // the archive library takes the string back as written
        const auto campi = VmxAnalizzaSpecifica(v->specifica);
        ASSERT_TRUE(campi.has_value());
        // The "si" string is thirteen "#" with nothing between them, so it is rebuilt with an
        // empty separator; the other strings use a comma.
        EXPECT_EQ(VmxComponiSpecifica(*campi, a.codice == QString("si") ? "" : ","), v->specifica);
    }
}

// Table positions count from 0, the numbers in the names from 1: t[5] is the sixth field,
// "numero(6)". An array kept as one field takes one position whatever its size, so the 101
// elements of codice are all at t[43].
TEST(Tracciati, NumeriDiCampoEChiaviDelDocumento) {
    const auto t = tabellacampi<recdocumento>();
    ASSERT_EQ(t.size(), 80u);
    EXPECT_EQ(t[5].nome, "numero(6)");
    EXPECT_EQ(t[5].campo.lunghezzachiave, 7);
    EXPECT_EQ(t[12].nome, "data(1)");
    EXPECT_EQ(t[25].nome, "intestatario");
    EXPECT_EQ(t[43].nome, "codice");
    EXPECT_EQ(t[43].campo.elementi, 101);
    EXPECT_EQ(t[79].nome, "riservato80");
    // The "param" string adds up to this: 3 arrays, 1 "&", 5 "$", 13 "#", 26 "%", "A23&", "$",
    // "A21$" and 13 "$" make 64. The last 13 start at the 52nd field, hence index 51 below.
    EXPECT_EQ(numerocampi<recparametri>(), 64);
    EXPECT_EQ(tabellacampi<recparametri>()[51].nome, "descrizionecontoricavi");
    EXPECT_EQ(tabellacampi<recsaldiiva>()[12].nome, "saldo(13)");
}

// The values sit where a slip would show: first and last array elements (codice[0], importo[100],
// ivaaliquota[24]), negative numbers, an accented letter, blanks that must not be trimmed, and the
// last field, riservato80, which goes wrong if an earlier field takes too many or too few bytes.
TEST(Tracciati, DocumentoAndataERitorno) {
    recdocumento d;
    d.numero[6] = "00012";
    d.data[6] = "20030415";
    d.fatturaaccomp = 1;
    d.intestatario = "00051";
    d.riservato28 = "      ";
    d.codice[1] = "ART1";
    d.descrizione[1] = "Vite à testa";
    d.quantita[1] = 2.5;
    d.prezzo[1] = 0.29;
    d.sconto1[1] = -10;
    d.importo[100] = 1234.5678;
    d.codice[0] = "zero";
    d.ivacodice[0] = "20";
    d.ivaaliquota[24] = 4;
    d.colli = 3;
    d.riservato80 = -7;

    const VmxRecord r = codifica(d);
    recdocumento letto;
    ASSERT_TRUE(decodifica(r, letto));
    EXPECT_EQ(letto.numero, d.numero);
    EXPECT_EQ(letto.data, d.data);
    EXPECT_EQ(letto.fatturaaccomp, 1);
    EXPECT_EQ(letto.intestatario, "00051");
    EXPECT_EQ(letto.riservato28, "      ");
    EXPECT_EQ(letto.codice, d.codice);
    EXPECT_EQ(letto.descrizione[1], "Vite à testa");
    EXPECT_EQ(letto.quantita, d.quantita);
    EXPECT_EQ(letto.prezzo[1], 0.29);
    EXPECT_EQ(letto.sconto1, d.sconto1);
    EXPECT_EQ(letto.importo[100], 1234.5678);
    EXPECT_EQ(letto.ivacodice, d.ivacodice);
    EXPECT_EQ(letto.ivaaliquota, d.ivaaliquota);
    EXPECT_EQ(letto.colli, 3);
    EXPECT_EQ(letto.riservato80, -7);

    // what the archive library decodes by the creation string is the same record
    const auto campi = VmxAnalizzaSpecifica(specificacreazione<recdocumento>());
    const auto valori = VmxDecodifica(r, *campi);
    ASSERT_TRUE(valori.has_value());
    // Values are indexed by field, then by element. numero(6) is a field of its own, so its text
    // is at [5][0]; sconto1 is one array field, so sconto1[1] is at [47][1].
    EXPECT_EQ(std::get<QString>((*valori)[5][0]), "00012");
    EXPECT_EQ(std::get<qint16>((*valori)[47][1]), -10);
}

// Indices 50, 22 and 20 are the last elements of arrays of 51, 23 and 21, so an array stored one
// element short loses a value checked here. riservato64 closes the record and shows a shift before
// it.
TEST(Tracciati, ParametriAndataERitorno) {
    recparametri p;
    p.riservato1[50] = "r1";
    p.coloresfondo = 0x00c0c0c0;
    p.fontstampa = "Courier New";
    p.minimoiva = 25.82;
    p.euro = 1;
    p.decimaliprezzo = 3;
    p.riservato49[22] = 77;
    p.zoom = "75";
    p.riservato51[20] = "ultimo";
    p.descrizionecontoricavi = "Ricavi vendite";
    p.riservato64 = "fine";

    recparametri letto;
    ASSERT_TRUE(decodifica(codifica(p), letto));
    EXPECT_EQ(letto.riservato1[50], "r1");
    EXPECT_EQ(letto.coloresfondo, 0x00c0c0c0);
    EXPECT_EQ(letto.fontstampa, "Courier New");
    EXPECT_EQ(letto.minimoiva, 25.82);
    EXPECT_EQ(letto.euro, 1);
    EXPECT_EQ(letto.decimaliprezzo, 3);
    EXPECT_EQ(letto.riservato49[22], 77);
    EXPECT_EQ(letto.zoom, "75");
    EXPECT_EQ(letto.riservato51[20], "ultimo");
    EXPECT_EQ(letto.descrizionecontoricavi, "Ricavi vendite");
    EXPECT_EQ(letto.riservato64, "fine");
}

TEST(Tracciati, RecordDiAltroTipoNonToccaIlBuffer) {
    recprogressivo contatore;
    contatore.valore = 5;
    contatore.testo = "x";
    recazienda azienda;
    azienda.ragionesociale = "Azienda di prova";
    EXPECT_FALSE(decodifica(codifica(contatore), azienda));
    EXPECT_EQ(azienda.ragionesociale, "Azienda di prova");

    // a record cut short does not decode either
    VmxRecord corto = codifica(contatore);
    // Drops the last byte only. A decoder that filled fields as it went could already have put 5
    // in valore before noticing; the 9 must still be there.
    corto.dati.chop(1);
    recprogressivo letto;
    letto.valore = 9;
    EXPECT_FALSE(decodifica(corto, letto));
    EXPECT_EQ(letto.valore, 9);
}

// A report asks for the fields it prints: those take the stored values, the
// others keep theirs; a record of another type still leaves all alone.
TEST(Tracciati, SoloICampiChiesti) {
    recconto c;
    c.descrizione = "Cliente Rossi";
    c.mastro = "00001";
    c.classe = "r";
    c.destinazionecitta[30] = "Pavia";
    c.listino = 4;
    const VmxRecord r = codifica(c);

    recconto letto;
    // Both differ from the stored "00001" and 4, so an overwrite of a field not asked for would
    // show.
    letto.mastro = "prima";
    letto.listino = 9;
    ASSERT_TRUE(decodifica(r.dati, letto, &recconto::descrizione, &recconto::destinazionecitta, &recconto::classe));
    EXPECT_EQ(letto.descrizione, "Cliente Rossi");
    EXPECT_EQ(letto.classe, "r");
    EXPECT_EQ(letto.destinazionecitta[30], "Pavia");
    EXPECT_EQ(letto.mastro, "prima");
    EXPECT_EQ(letto.listino, 9);

    recprogressivo contatore;
    contatore.valore = 5;
    recconto altro;
    altro.descrizione = "resta";
    EXPECT_FALSE(decodifica(codifica(contatore).dati, altro, &recconto::descrizione));
    EXPECT_EQ(altro.descrizione, "resta");
}

// Read again and again into one buffer, a string goes into the memory it
// already has; an emptied field is empty, not null, as a fresh read gives it.
TEST(Tracciati, RiletturaNelloStessoBuffer) {
    recconto c;
    c.descrizione = "Una descrizione abbastanza lunga";
    c.note = "nota";
    recconto letto;
    ASSERT_TRUE(decodifica(codifica(c), letto));
    // Kept only as an address to compare. The first text is longer than "Corta", so the second
    // read has room enough in the same memory.
    const QChar* memoria = letto.descrizione.constData();
    c.descrizione = "Corta";
    // clear() makes the string null in c; the read must still give an empty string that is not
    // null.
    c.note.clear();
    ASSERT_TRUE(decodifica(codifica(c), letto));
    EXPECT_EQ(letto.descrizione, "Corta");
    EXPECT_EQ(letto.descrizione.constData(), memoria);
    EXPECT_TRUE(letto.note.isEmpty());
    EXPECT_FALSE(letto.note.isNull());
    c.descrizione = "Più corta";
    ASSERT_TRUE(decodifica(codifica(c), letto));
    EXPECT_EQ(letto.descrizione, "Più corta");
}
