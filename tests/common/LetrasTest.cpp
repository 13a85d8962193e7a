/*
 * Checks how Importe_En_Letra spells an amount in Spanish words, and how the builders for units,
 * tens and hundreds read digits given as text. Amounts run through tables of exact expected texts,
 * where blanks count as much as letters. The fixture records a currency before each test, because
 * the decimals spoken follow the currency's format; one test records others to show it.
 */
#include "common/Basico_Letras.h"
#include "settings/MonedaActiva.h"
#include "support/TestEnv.h"

using namespace Basico;

class LetrasTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // A fatal failure here keeps the test body from running, so no case is judged without its
        // currency.
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
    }
};

TEST_F(LetrasTest, AmountsBelowAMillionKeepTheirTraditionalWords) {
    struct Case { double amount; const char* words; };
    // Texts are compared whole: "mil " keeps its blank when nothing follows. Decimals are read as
    // a number, so 12.05 ends in "cinco".
    const Case cases[] = {
        {0, ""},
        {1, "uno"},
        {16, "dieciseis"},
        {20, "veinte"},
        {21, "veintiuno"},
        {31, "treinta y uno"},
        {100, "cien"},
        {101, "ciento uno"},
        {115, "ciento quince"},
        {999, "novecientos noventa y nueve"},
        {1000, "mil "},
        {1001, "mil uno"},
        {2000, "dos mil "},
        {21000, "veintiuno mil "},
        {100000, "cien mil "},
        {999999, "novecientos noventa y nueve mil novecientos noventa y nueve"},
        {12.05, "doce con cinco"},
        {0.5, " con cincuenta"},
        {123456.78, "ciento veintitres mil cuatrocientos cincuenta y seis con setenta y ocho"},
        {1.005, "uno con uno"},   // rounded as the amount format rounds
    };
    for (const Case& c : cases) EXPECT_EQ(Importe_En_Letra(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST_F(LetrasTest, MillionsAndNegativeAmounts) {
    struct Case { double amount; const char* words; };
    // The millions are spelled as a group of their own, so 1001000000 is 1001 millions, "mil un
    // millones ". In 21000000.5 the blank after "millones" meets the one before "con", hence two
    // blanks.
    const Case cases[] = {
        {1000000, "un millón "},
        {1000001, "un millón uno"},
        {1250000, "un millón doscientos cincuenta mil "},
        {2000000, "dos millones "},
        {21000000.5, "veintiún millones  con cincuenta"},   // "uno" is shortened before millions
        {101000000, "ciento un millones "},
        {31000000, "treinta y un millones "},
        {1001000000, "mil un millones "},
        {21021000, "veintiún millones veintiuno mil "},   // before "mil" the word stays whole
        {11000000, "once millones "},
        {999999999, "novecientos noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve"},
        {1500000000, "mil quinientos millones "},
        {-12.05, "menos doce con cinco"},
        {-1000000, "menos un millón "},
        {-0.001, ""},   // rounds to zero: no sign
    };
    for (const Case& c : cases) EXPECT_EQ(Importe_En_Letra(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST_F(LetrasTest, DecimalsFollowTheCurrencyFormat) {
    // With no decimals 12.6 rounds to 13; with three, 1.125 speaks 125.
    ASSERT_TRUE(monedas::Graba("Peso", "0", "2", "$"));
    EXPECT_EQ(Importe_En_Letra(12.6), "trece");
    ASSERT_TRUE(monedas::Graba("Dinar", "3", "3", "D"));
    EXPECT_EQ(Importe_En_Letra(1.125), "uno con ciento veinticinco");
}

TEST_F(LetrasTest, WordBuildersReadTheirDigits) {
    EXPECT_EQ(Letra_Unidad("7"), "siete");
    EXPECT_EQ(Letra_Unidad("x"), "");
    EXPECT_EQ(Letra_Decena("09"), "nueve");
    EXPECT_EQ(Letra_Decena("26"), "veintiseis");
    EXPECT_EQ(Letra_Decena("40"), "cuarenta");
    EXPECT_EQ(Letra_Centena("500"), "quinientos");
    EXPECT_EQ(Letra_Centena("710"), "setecientos diez");
    EXPECT_EQ(Letra_Centena("abc"), "");
}
