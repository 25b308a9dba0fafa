/*
 * Runs typed dates through the two validators, then checks the calendar functions and the
 * conversions between date formats. Each CasoData becomes a test of its own: its year chooses the
 * validator, and the test compares the verdict, the message shown and the caller's variable, which
 * a refusal may empty. The validator of the working year reads the global annolavoro, so that must
 * be set before the call. The leap years, month lengths and conversions are plain calls checked
 * against expected values.
 */
#include <gtest/gtest.h>

#include "archives/date.h"
#include "archives/variabili.h"
#include "support/risponditore.h"

namespace {

// One typed date and its expected outcome. `testo` comes last with a default, so only the cases
// refused with other words give it; for a valid date it is not used.
struct CasoData {
    const char* anno;  // working year; nullptr: the 1950..2050 validator
    QString data;
    bool valida;
    QString dopo;  // the caller's variable afterwards
    // The refusal's words: a real date of another year than the working
    // one names the year it must be of.
    const char* testo = "La data inserita non è valida";
};

class ControlloData : public ::testing::TestWithParam<CasoData> {};

// A refusal must give one message, with the OK button alone, and one beep; a valid date must give
// neither.
TEST_P(ControlloData, EsitoMessaggioEVariabile) {
    const CasoData& c = GetParam();
    RisponditoreScriptato r;
    if (!c.valida) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.testo));
    // A copy, because the validators take the variable by reference and the parameter is const.
    QString data = c.data;
    bool esito;
    // nullptr and "" are different cases: "" still goes to the validator of the working year,
    // which then refuses 15/06/2003 with the general words.
    if (c.anno) {
        annolavoro = c.anno;
        esito = controlladataanno(data);
    } else {
        esito = controlladata(data);
    }
    EXPECT_EQ(c.valida, esito);
    EXPECT_EQ(c.dopo.toStdString(), data.toStdString());
    EXPECT_EQ(c.valida ? 0 : 1, r.beeps);
    // Without a message there is no element 0 to look at.
    if (!r.ricevuti.empty()) {
        EXPECT_EQ(ui::ok, r.ricevuti[0].pulsanti);
    }
}

// A day of 00 empties the variable, while a month of 00 leaves it as typed. With working year
// 2014, 29/02/2016 is a real day of another year, so the message names 2014; 29/02/2013 does not
// exist, so it gets the general words.
INSTANTIATE_TEST_SUITE_P(
    Date, ControlloData,
    ::testing::Values(
        // Empty masks, the starting mask with the year and a day of 00 are emptied and refused.
        CasoData{nullptr, "__/__/____", false, ""}, CasoData{nullptr, "__/__/__", false, ""},
        CasoData{nullptr, "", false, ""}, CasoData{"2003", "__/__/2003", false, ""},
        CasoData{nullptr, "00/03/2003", false, ""}, CasoData{nullptr, "abcdefghij", false, ""},
        // Refused but left as typed.
        CasoData{nullptr, "31/04/2003", false, "31/04/2003"}, CasoData{nullptr, "31/06/2003", false, "31/06/2003"},
        CasoData{nullptr, "31/09/2003", false, "31/09/2003"}, CasoData{nullptr, "31/11/2003", false, "31/11/2003"},
        CasoData{nullptr, "31/05/2003", true, "31/05/2003"}, CasoData{nullptr, "32/01/2003", false, "32/01/2003"},
        CasoData{nullptr, "15/13/2003", false, "15/13/2003"}, CasoData{nullptr, "15/00/2003", false, "15/00/2003"},
        CasoData{nullptr, "5/03/2003", false, "5/03/2003"}, CasoData{nullptr, "05/03/2003 ", false, "05/03/2003 "},
        CasoData{nullptr, "05/03/20_3", false, "05/03/20_3"}, CasoData{nullptr, "1a/03/2003", false, "1a/03/2003"},
        // The separators are not examined.
        CasoData{nullptr, "05-03-2003", true, "05-03-2003"}, CasoData{"2003", "05-03-2003", true, "05-03-2003"},
        // February 29 by the Gregorian rule.
        CasoData{nullptr, "29/02/2004", true, "29/02/2004"}, CasoData{nullptr, "30/02/2004", false, "30/02/2004"},
        CasoData{nullptr, "29/02/2003", false, "29/02/2003"}, CasoData{nullptr, "29/02/1996", true, "29/02/1996"},
        CasoData{nullptr, "29/02/2000", true, "29/02/2000"}, CasoData{nullptr, "29/02/2020", true, "29/02/2020"},
        CasoData{"2024", "29/02/2024", true, "29/02/2024"}, CasoData{"2023", "29/02/2023", false, "29/02/2023"},
        // Year ranges.
        CasoData{nullptr, "01/01/1950", true, "01/01/1950"}, CasoData{nullptr, "31/12/2050", true, "31/12/2050"},
        CasoData{nullptr, "31/12/1949", false, "31/12/1949"}, CasoData{nullptr, "01/01/2051", false, "01/01/2051"},
        CasoData{"2003", "15/06/2004", false, "15/06/2004", "La data deve essere dell'anno 2003"},
        CasoData{"2014", "15/03/2013", false, "15/03/2013", "La data deve essere dell'anno 2014"},
        CasoData{"2002", "02/01/2001", false, "02/01/2001", "La data deve essere dell'anno 2002"},
        CasoData{"2014", "29/02/2016", false, "29/02/2016", "La data deve essere dell'anno 2014"},
        // Not a day of its own year: no year to name.
        CasoData{"2014", "29/02/2013", false, "29/02/2013"}, CasoData{"2014", "31/04/2013", false, "31/04/2013"},
        CasoData{"2003", "15/06/2003", true, "15/06/2003"},
        CasoData{"2003", "31/05/2003", true, "31/05/2003"}, CasoData{"", "15/06/2003", false, "15/06/2003"}));

TEST(Date, Bisestili) {
    EXPECT_TRUE(annobisestile(2000));
    EXPECT_TRUE(annobisestile(2024));
    // Centuries are leap years only when 400 divides them: 2000 is one, 1900 and 2100 are not,
    // though 4 divides all three.
    EXPECT_FALSE(annobisestile(1900));
    EXPECT_FALSE(annobisestile(2100));
    EXPECT_FALSE(annobisestile(2023));
    EXPECT_EQ(29, giornidelmese(2016, 2));
    // February's length follows the same century rule.
    EXPECT_EQ(28, giornidelmese(2100, 2));
    EXPECT_EQ(30, giornidelmese(2003, 11));
    EXPECT_EQ(31, giornidelmese(2003, 12));
    // A month that does not exist has 0 days.
    EXPECT_EQ(0, giornidelmese(2003, 13));
}

TEST(Date, Conversioni) {
    struct Caso { QString (*f)(const QString&); QString da; QString a; };
    // The conversions chain: chiaveadata turns 20030305 into 05032003, without slashes, which is
    // what formattadata takes to give 05/03/2003. An empty text passes through both and ends as
    // "//". In dataa8cifre a two-digit year up to 89 falls in the 2000s and 90 in the 1900s, while
    // a four-digit year is kept. An empty date gives "20", so the result is not always eight
    // digits long.
    const Caso casi[] = {
        {dataachiave, "05/03/2003", "20030305"},
        {dataachiave, "05/03", "0305"},
        {chiaveadata, "20030305", "05032003"},
        {formattadata, "05032003", "05/03/2003"},
        {formattadata, "", "//"},
        {formattadata, chiaveadata(""), "//"},
        {dataa8cifre, "05/03/2003", "20030305"},
        {dataa8cifre, "01/01/1999", "19990101"},
        {dataa8cifre, "15/06/1985", "19850615"},  // its own four-digit year, not 2085
        {dataa8cifre, "01/01/2089", "20890101"},
        {dataa8cifre, "05/03/89", "20890305"},
        {dataa8cifre, "05/03/90", "19900305"},
        {dataa8cifre, "01/01/03", "20030101"},
        {dataa8cifre, "", "20"},
    };
    // The input is printed on failure, since the cases share one loop.
    for (const auto& c : casi) EXPECT_EQ(c.a.toStdString(), c.f(c.da).toStdString()) << c.da.toStdString();
}

}  // namespace
