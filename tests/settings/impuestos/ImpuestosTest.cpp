// Tax lookups and the schema steps that made the tax tables and the per-line
// rate columns.
#include "support/TestEnv.h"

#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "settings/frmImpuestos.h"

#include <QDate>
#include <QVariant>

namespace {

// Holds one connection to a sales file that starts without tables, because a missing table is
// itself a case for the lookups. Tests write through this connection and then call the form's
// methods, which read the same file. The two fixtures derived from it add the older layouts that
// the schema steps upgrade.
class Impuestos : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::ResetTaxDefaults();
        // The error state is global, and one test below deliberately leaves an error pending;
        // without this the checks that no error remains could fail because of it.
        db::Err::Clear();
        d_ = db::Database::Create(PathOf("Ventas.mdb"));
        ASSERT_TRUE(d_.IsOpen());
    }
    void TearDown() override {
        // The connection is closed before the base class takes the environment down, since it
        // holds the file open.
        d_.Close();
        TestEnv::TearDown();
    }
    void Ejecuta(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(d_.Execute(sql, params)) << sql.toStdString() << ": "
                                             << db::Err::Description().toStdString();
    }
    void Tabla_Tasas() {
        Ejecuta("CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)");
    }
    void Tasa(double t1, double t2, int ventas, int compras = 0) {
        Ejecuta("INSERT INTO Tasas_Imp(Tasa1, Tasa2, PVentas, PCompras) VALUES(?, ?, ?, ?)",
                {t1, t2, ventas, compras});
    }
    QVariant Valor(const QString& sql) { return d_.Scalar(sql); }

    db::Database d_;
};

TEST_F(Impuestos, SurchargeFollowsTheFixedTable) {
    // The match is exact: 20.99 gets nothing although it is close to 21, and 5.2 gets nothing
    // because it appears here only as a surcharge. The rates 5 and 12 simply have none.
    const std::pair<double, double> casos[] = {{16, 4}, {18, 4}, {21, 5.2}, {7, 1},     {8, 1},
                                               {10, 1.4}, {4, 0.5}, {0, 0}, {5, 0},     {12, 0},
                                               {20.99, 0}, {5.2, 0}};
    for (const auto& [tasa, recargo] : casos)
        EXPECT_DOUBLE_EQ(frmImpuestos().Devuelve_Recargo_Segun_Iva(tasa), recargo) << tasa;
}

TEST_F(Impuestos, LookupsFallBackWhenThereAreNoRatesOrNoTable) {
    // No table at all: every lookup answers its fallback and leaves no error.
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa_Defecto(), 16);
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa(1), 16);
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(21), 1);
    // An invalid value means that the table could not be read, while an empty table gives a valid
    // 0 further down. Callers can tell the two apart.
    EXPECT_FALSE(frmImpuestos().Numero_Impuestos().isValid());
    EXPECT_EQ(frmImpuestos().Devuelve_Nombre_Impuesto1(), "I.V.A.");
    EXPECT_FALSE(db::Err::Failed());

    Tabla_Tasas();
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa_Defecto(), 16);
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa(1), 16);
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(7), 1);
    EXPECT_EQ(frmImpuestos().Numero_Impuestos(), QVariant(0));

    // A default row with a Null rate is no default either.
    Ejecuta("INSERT INTO Tasas_Imp(Tasa1, Tasa2, PVentas, PCompras) VALUES(NULL, 0, 1, 1)");
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa_Defecto(), 16);
    // The row exists but its rate is Null, so it does not count as a tax.
    EXPECT_EQ(frmImpuestos().Numero_Impuestos(), QVariant(0));
}

TEST_F(Impuestos, RatesInDescendingOrderAndTheirPositions) {
    Tabla_Tasas();
    Tasa(21, 5.2, 0);
    Tasa(10, 1.4, 1, 1);
    Tasa(4, 0.5, 0);
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa_Defecto(), 10);
    // Positions follow the rates downwards: 21, 10, 4. Index 0 is treated as 1, and index 4, past
    // the end, gives the fixed 16 and not the default rate of 10.
    const std::pair<int, double> porPosicion[] = {{0, 21}, {1, 21}, {2, 10}, {3, 4}, {4, 16}};
    for (const auto& [indice, tasa] : porPosicion)
        EXPECT_EQ(frmImpuestos().Devuelve_Tasa(indice), tasa) << indice;
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(4), 3);
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(21), 1);
    // There is no rate of 7, so the answer is the position of the default 10, which is second.
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(7), 2);  // the default's position
    EXPECT_EQ(frmImpuestos().Numero_Impuestos(), QVariant(3));

    // Positions and rates agree for the tax reports' per-rate totals.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(frmImpuestos().Devuelve_Tasa(i)), i);
}

TEST_F(Impuestos, EqualRatesEachTakeAPositionAndTheLastWins) {
    Tabla_Tasas();
    Tasa(21, 5.2, 1);
    Tasa(21, 0, 0);
    Tasa(5.5, 0, 0);
    EXPECT_EQ(frmImpuestos().Devuelve_Tasa(2), 21);
    // The rows sort as 21, 21, 5.5 and hold positions 1, 2 and 3. A search for 21 matches the
    // first two and answers with the later one.
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(21), 2);
    // A rate given in single precision still finds its row.
    EXPECT_EQ(frmImpuestos().Devuelve_Posicion_Tasa(static_cast<float>(5.5)), 3);
}

TEST_F(Impuestos, NameOfTheMainTax) {
    Ejecuta("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)");
    Ejecuta("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES('R. Eq.', 2)");
    // Only the row with Indice 1 names the main tax, so a lone second name still gives the
    // fallback.
    EXPECT_EQ(frmImpuestos().Devuelve_Nombre_Impuesto1(), "I.V.A.");
    // A name made of spaces is treated as missing.
    Ejecuta("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES('   ', 1)");
    EXPECT_EQ(frmImpuestos().Devuelve_Nombre_Impuesto1(), "I.V.A.");
    Ejecuta("DELETE FROM Nombres_Imp WHERE Indice = 1");
    Ejecuta("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES('IVA', 1)");
    EXPECT_EQ(frmImpuestos().Devuelve_Nombre_Impuesto1(), "IVA");
}

TEST_F(Impuestos, LookupsLeaveTheCallersErrorStateAsItWas) {
    // Plants an error of the caller's own. The lookup below fails inside for lack of a table, yet
    // both number and text must come back unchanged, so that it can be called in the middle of
    // error handling.
    db::Err::Raise(3010, "pendiente");
    frmImpuestos().Devuelve_Tasa_Defecto();  // fails: no table
    EXPECT_EQ(db::Err::Number(), 3010);
    EXPECT_EQ(db::Err::Description(), "pendiente");
}

// ------------------------------------------------------------ schema steps

class PasoImpuestos : public Impuestos {
protected:
    void SetUp() override {
        Impuestos::SetUp();
        Ejecuta("CREATE TABLE Arts(Codigo VARCHAR(25), Concepto VARCHAR(50))");
        Ejecuta("CREATE TABLE MObra(Nombre VARCHAR(50))");
        Ejecuta("INSERT INTO Arts(Codigo) VALUES('A1')");
        Ejecuta("INSERT INTO MObra(Nombre) VALUES('Chapa')");
    }
    long long Filas(const QString& tabla) { return Valor("SELECT COUNT(*) FROM " + tabla).toLongLong(); }
};

TEST_F(PasoImpuestos, CreatesAndSeedsTheTaxTablesOnceAndFillsMissingRates) {
    frmImpuestos().Actualiza_Varios_Ivas();
    // Read from memory after the step, so the test compares the tables with the default actually
    // in use and does not fix its value.
    const double seed = Basico::Tasas_Impuesto[1];  // as the reload left it
    ASSERT_GT(seed, 0);
    // The rate columns are compared as text, so the number is put into the same form first, for
    // example 16 as "16".
    const QString seedText = QString::number(seed);

    ASSERT_EQ(Filas("Nombres_Imp"), 2);
    EXPECT_EQ(Valor("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1").toString(),
              Basico::Nombres_Impuesto[1]);
    EXPECT_EQ(Valor("SELECT Nombre FROM Nombres_Imp WHERE Indice = 2").toString(), "R. Eq.");
    ASSERT_EQ(Filas("Tasas_Imp"), 1);
    // The seeded row must be the default for both sales and purchases and have no surcharge. If no
    // row matched, the result would be 0, which cannot equal a seed already checked to be above
    // zero.
    EXPECT_EQ(Valor("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas = 1 AND PCompras = 1 AND Tasa2 = 0")
                  .toDouble(),
              seed);
    EXPECT_EQ(Valor("SELECT ImpVenta FROM Arts").toString(), seedText);
    EXPECT_EQ(Valor("SELECT ImpCompra FROM Arts").toString(), seedText);
    EXPECT_EQ(Valor("SELECT ImpVenta FROM MObra").toString(), seedText);

    // Again, with a new default: no new rows; only rows without a rate change.
    Ejecuta("UPDATE Tasas_Imp SET Tasa1 = 10");
    Ejecuta("UPDATE Arts SET ImpVenta = '21'");
    // An empty string and a Null both count as having no rate, so both columns of this row must be
    // filled.
    Ejecuta("INSERT INTO Arts(Codigo, ImpVenta, ImpCompra) VALUES('A2', '', NULL)");
    Ejecuta("INSERT INTO MObra(Nombre, ImpVenta) VALUES('Pintura', '4')");
    frmImpuestos().Actualiza_Varios_Ivas();
    EXPECT_EQ(Filas("Nombres_Imp"), 2);
    EXPECT_EQ(Filas("Tasas_Imp"), 1);
    // The second run reloads the default from the table, and the new 10 is what goes into the
    // gaps. A1 keeps 21 and Pintura keeps 4, because they already had a rate.
    EXPECT_EQ(Basico::Tasas_Impuesto[1], 10);
    EXPECT_EQ(Valor("SELECT ImpVenta FROM Arts WHERE Codigo = 'A1'").toString(), "21");
    EXPECT_EQ(Valor("SELECT ImpVenta FROM Arts WHERE Codigo = 'A2'").toString(), "10");
    EXPECT_EQ(Valor("SELECT ImpCompra FROM Arts WHERE Codigo = 'A2'").toString(), "10");
    EXPECT_EQ(Valor("SELECT ImpVenta FROM MObra WHERE Nombre = 'Pintura'").toString(), "4");
    EXPECT_FALSE(db::Err::Failed());
}

TEST_F(PasoImpuestos, RateTableIsCreatedWhenOnlyTheNameTableExists) {
    Ejecuta("CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)");
    Ejecuta("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES('IVA', 1)");
    // No rate table to read: the rate comes from the default-taxes file.
    ASSERT_TRUE(files::WriteLines(PathOf("asat.ini"), {"IVA", " 18 ", "R.E.", " 4 ", " 0 "}));
    frmImpuestos().Actualiza_Varios_Ivas();
    // The two tables are handled separately: the existing name table gets no extra row, while the
    // missing rate table is created and seeded.
    EXPECT_EQ(Filas("Nombres_Imp"), 1);
    ASSERT_EQ(Filas("Tasas_Imp"), 1);
    // The file has " 18 " with spaces around it, which are dropped when it is read.
    EXPECT_EQ(Valor("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas = 1").toDouble(), 18);
}

TEST_F(PasoImpuestos, TaxNameWithApostropheIsStoredIntact) {
    // A rate table without a default sales row: the defaults come from asat.ini.
    Tabla_Tasas();
    // This row is the default for neither sales nor purchases, so it cannot supply the rate for
    // the step.
    Tasa(7, 1, 0);
    ASSERT_TRUE(files::WriteLines(PathOf("asat.ini"), {"Impost d'Andorra", " 4.5 ", "R.E.", " 0 ", " 0 "}));
    frmImpuestos().Actualiza_Varios_Ivas();
    EXPECT_EQ(Valor("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1").toString(), "Impost d'Andorra");
    EXPECT_EQ(Filas("Tasas_Imp"), 1);  // existed: not seeded
    // The parts row takes 4.5 from the file and not the 7 in the table, which is no default.
    EXPECT_EQ(Valor("SELECT ImpVenta FROM Arts").toString(), "4.5");
}

// ------------------------------------------------------------ yearly files

class PasoAnos : public Impuestos {
protected:
    // Each type is combined with the prefixes Det and Obra, so a full yearly file has sixteen
    // tables, from DetPres to ObraTicket.
    static constexpr const char* kTipos[] = {"Pres", "Alb", "Fact", "Reps", "Peds", "ACompra",
                                             "Compras", "Ticket"};
    // A yearly file with the line tables (optionally without one of them).
    void Crea_Ano(int ano, const QString& sinTabla = QString(), bool conTasa = false) {
        db::Database y = db::Database::Create(PathOf(QString::number(ano) + ".mdb"));
        ASSERT_TRUE(y.IsOpen());
        for (const char* prefijo : {"Det", "Obra"})
            for (const char* tipo : kTipos) {
                const QString t = QString::fromLatin1(prefijo) + QString::fromLatin1(tipo);
                if (t == sinTabla) continue;
                ASSERT_TRUE(y.Execute("CREATE TABLE " + t + "(ID LONG" +
                                      (conTasa ? ", Tasa SINGLE)" : ")")));
                // Each table gets a single row. With the column already present its rate is 4,
                // which differs from the defaults the tests set and so shows whether it was
                // overwritten.
                ASSERT_TRUE(y.Execute("INSERT INTO " + t + "(ID" + (conTasa ? ", Tasa) VALUES(1, 4)" : ") VALUES(1)")));
            }
        y.Close();
    }
    QVariant Tasa_En(int ano, const QString& tabla) {
        db::Database y = db::Database::Open(PathOf(QString::number(ano) + ".mdb"));
        // Each table holds one row, so the query needs no condition.
        const QVariant v = y.Scalar("SELECT Tasa FROM " + tabla);
        y.Close();
        return v;
    }
};

TEST_F(PasoAnos, EveryExistingYearGetsTheRateColumnsFilledWithTheDefault) {
    Crea_Ano(2003);
    Crea_Ano(2005);
    // The default is set directly in memory, and the yearly step uses it from there; the sales
    // file in this fixture has no tax tables.
    Basico::Tasas_Impuesto[1] = 16;
    frmImpuestos().Actualiza_Documentos_Varios_Ivas();
    // The years 2003 and 2005 leave a gap, and the step must pass over it without creating a file
    // for 2004.
    EXPECT_FALSE(QFile::exists(PathOf("2004.mdb")));
    for (int ano : {2003, 2005})
        for (const char* tabla : {"DetPres", "DetTicket", "ObraFact", "ObraTicket"})
            EXPECT_EQ(Tasa_En(ano, tabla).toDouble(), 16) << ano << " " << tabla;

    // Run again with another default: the stored line rates stay.
    Basico::Tasas_Impuesto[1] = 21;
    frmImpuestos().Actualiza_Documentos_Varios_Ivas();
    // This table was not read after the first run, so 16 here also confirms that it was filled
    // then and not on the second pass with 21.
    EXPECT_EQ(Tasa_En(2003, "DetAlb").toDouble(), 16);
}

TEST_F(PasoAnos, YearMissingATableStillRatesItsOtherLinesAndKeepsExistingRates) {
    // Taken from the clock, so the test keeps checking that the step reaches the current year as
    // time passes.
    const int ano = QDate::currentDate().year();
    Crea_Ano(ano, "DetTicket");
    Crea_Ano(1999, QString(), true);  // created with the column: rates kept
    Basico::Tasas_Impuesto[1] = 21;
    frmImpuestos().Actualiza_Documentos_Varios_Ivas();
    EXPECT_EQ(Tasa_En(ano, "DetFact").toDouble(), 21);
    // DetTicket is missing from this file, yet the labour table of the same type still gets its
    // rate, so one absent table does not stop the rest.
    EXPECT_EQ(Tasa_En(ano, "ObraTicket").toDouble(), 21);
    // These lines had a rate of 4 before the step, and the default of 21 must not replace it.
    EXPECT_EQ(Tasa_En(1999, "DetFact").toDouble(), 4);
    EXPECT_EQ(Tasa_En(1999, "ObraReps").toDouble(), 4);
}

}  // namespace
