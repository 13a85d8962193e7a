// Typed amounts through the one reader, in every window that stores them: a
// decimal comma and the Spanish thousands form are read as the user means
// them; a text that is no number, or one too big to keep its cents, is
// refused with a message that names the box, and nothing is stored.
#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/BaseAno.h"
#include "documents/Basico_Documento.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "money/frmMovimientos.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "settings/frmImpuestos.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "usedvehicles/frmContrato.h"
#include "usedvehicles/frmSelImpresion.h"
#include "usedvehicles/frmVehiculos.h"
#include "workshop/frmInsObra.h"
#include "workshop/frmObra.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

struct Lectura {
    const char* texto;
    bool guarda;     // false: refused with a message
    double valor;    // what is stored when it is
    const char* aviso;   // what the message says after the box's name
};

TEST(AmountReader, ReadsTheFormsAUserTypesAndSaysWhatItCannotStore) {
    const struct {
        const char* texto;
        Basico::Lectura_Importe lectura;
        double valor;
    } casos[] = {
        {"40,50", Basico::Lectura_Importe::Valido, 40.5},
        {" 1.234,56 ", Basico::Lectura_Importe::Valido, 1234.56},
        {"1,234.56", Basico::Lectura_Importe::Valido, 1234.56},
        {"-0,5", Basico::Lectura_Importe::Valido, -0.5},
        {"999999999999", Basico::Lectura_Importe::Valido, 999999999999.0},
        {"", Basico::Lectura_Importe::Vacio, 0},
        {"   ", Basico::Lectura_Importe::Vacio, 0},
        {"abc", Basico::Lectura_Importe::NoNumero, 0},
        {"12abc", Basico::Lectura_Importe::NoNumero, 0},
        {"40,50 €", Basico::Lectura_Importe::NoNumero, 0},
        {"1e308", Basico::Lectura_Importe::Excesivo, 0},
        {"1e999", Basico::Lectura_Importe::Excesivo, 0},
        {"1000000000000", Basico::Lectura_Importe::Excesivo, 0},
    };
    for (const auto& c : casos) {
        double v = -1;
        EXPECT_EQ(Basico::Lee_Importe(c.texto, v), c.lectura) << c.texto;
        EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    }
}

class AmountBoxes : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 0;
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 2 ", "2", "2", "2", "2", "E", "$"}));
        ASSERT_TRUE(files::WriteLines(PathOf("Conf_Gral.ini"), {"1,1,Autonumérico", "1,2,5", "1,3,0"}));
        Basico::Crea_Base_Ano(ano);
    }
    void TearDown() override {
        Cierra();
        frmArts().iMision = 0;
        TestEnv::TearDown();
    }
    static void Cierra() {
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmObra(), &frmMovimientos(), &frmArts(), &frmImpuestos(),
                                                            &frmContrato(), &frmSelImpresion(), &frmVehiculos()})
            if (f->IsLoaded()) f->Close();
    }
    static QVariant Valor(const QString& fichero, const QString& sql) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        const QVariant v = d.Scalar(sql);
        d.Close();
        db::Err::Clear();
        return v;
    }
    static void Ejecuta(const QString& fichero, const QString& sql) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        ASSERT_TRUE(d.Execute(sql)) << sql.toStdString();
        d.Close();
    }
    // The used-vehicle card's tables, as the installation makes them.
    static void PreparaVehiculos() {
        frmVehiculos().Crea_Tabla_Vehiculos();
        for (const char* sql : {"CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Serie VARCHAR(50), Contador LONG)",
                                "CREATE TABLE Arts (cbarras VARCHAR(30), Concepto VARCHAR(50))",
                                "CREATE TABLE Fotografias (ReferenciaV VARCHAR(30), Ruta VARCHAR(100))"}) {
            db::Database d = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
            d.Execute(sql);
        }
        db::Err::Clear();
        frmVehiculos().Inicializa_Controles();
    }
    // A new card on an empty table, active: focus moves only in the active
    // window.
    static FrmVehiculos& FichaNueva() {
        Ejecuta("Ventas.mdb", "DELETE FROM Vehiculos");
        ui::Dialogs::Reset();
        FrmVehiculos& w = frmVehiculos();
        w.Entrar(-1);
        w.Widget()->window()->show();
        w.Widget()->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.Widget()->window()));
        return w;
    }
    // What the user does: the box's text selected and typed over.
    static void Teclea(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    const int ano = QDate::currentDate().year();
};

// One amount box of one window: how it is reached, how what it holds is
// stored, and where the stored value is read back.
struct Caja {
    const char* ventana;
    const char* nombre;            // how the message names it
    bool vacioRechazado;           // a blank box is refused
    std::function<QLineEdit*()> abre;
    std::function<void(QLineEdit*)> guarda;
    std::function<QVariant()> guardado;   // Null while nothing is stored
    std::function<void()> vacia;
};

TEST_F(AmountBoxes, EveryWindowStoresWhatItReadsOrRefusesIt) {
    const QString anual = yearly::FileName(ano);
    auto obra = [](const char* caja) {
        return [caja]() -> QLineEdit* {
            frmObra().Entrar();
            Teclea(frmObra().Ctl<QLineEdit>("txtNombre"), "Chapa");
            return frmObra().Ctl<QLineEdit>(caja);
        };
    };
    auto f6 = [](QLineEdit* caja) { QTest::keyClick(caja, Qt::Key_F6); };
    auto articulo = [](const char* caja) {
        return [caja]() -> QLineEdit* {
            frmArts().iMision = 1;
            frmArts().Show();
            frmArts().Ctl<QLineEdit>("concepto")->setText("Filtro de aceite");
            frmArts().Ctl<QLineEdit>("PVP")->setText("10");
            return frmArts().Ctl<QLineEdit>(caja);
        };
    };
    auto aceptaArticulo = [](QLineEdit*) { frmArts().Acepta_Articulo(); };
    // The tax editor: the rate typed (with 21 beside it in the surcharge
    // box, or 21 in the rate box beside the surcharge), entered with Enter
    // and saved with F6.
    auto impuestos = [](const char* caja, const char* otra) {
        return [caja, otra]() -> QLineEdit* {
            FrmImpuestos& w = frmImpuestos();
            // Shown as it opens on an empty table of rates.
            w.Num_Tasas = 0;
            w.Tasas1 = w.Tasas2 = w.Defecto_Ventas = w.Defecto_Compras = {0};
            w.Tasa_Editada = -1;
            w.Show();
            Teclea(w.Ctl<QLineEdit>(otra), "21");
            return w.Ctl<QLineEdit>(caja);
        };
    };
    auto introduceTasa = [](QLineEdit* caja) {
        QTest::keyClick(caja, Qt::Key_Return);
        if (frmImpuestos().Num_Tasas > 0) QTest::keyClick(caja, Qt::Key_F6);
    };
    const Caja cajas[] = {
        {"frmObra", "El precio sin impuestos", false, obra("txtPVPMon"), f6,
         [] { return Valor("Ventas.mdb", "SELECT PVP1Hora FROM MObra"); },
         [] { Ejecuta("Ventas.mdb", "DELETE FROM MObra"); }},
        {"frmObra", "El precio con impuestos", false, obra("txtPVPMonIva"), f6,
         [] { return Valor("Ventas.mdb", "SELECT PVP1HoraIva FROM MObra"); },
         [] { Ejecuta("Ventas.mdb", "DELETE FROM MObra"); }},
        {"frmMovimientos", "El importe", true,
         [this] {
             frmMovimientos().Entrar(-1, ano);
             FrmMovimientos& w = frmMovimientos();
             Teclea(w.txtConcepto, "Gasolina");
             w.Option1[1]->setChecked(true);
             return w.txtImporte;
         },
         [](QLineEdit*) { QTest::keyClick(frmMovimientos().txtFecha, Qt::Key_F6); },
         [anual] { return Valor(anual, "SELECT Cantidad FROM Movimientos"); },
         [anual] { Ejecuta(anual, "DELETE FROM Movimientos"); }},
        {"frmArts", "Las existencias", false, articulo("actuales"), aceptaArticulo,
         [] { return Valor("Ventas.mdb", "SELECT Nz(Existencias, 0) FROM Arts"); },
         [] { Ejecuta("Ventas.mdb", "DELETE FROM Arts"); }},
        {"frmArts", "El precio de compra", false, articulo("puc"), aceptaArticulo,
         [] { return Valor("Ventas.mdb", "SELECT Nz(PUCMon1, 0) FROM Arts"); },
         [] { Ejecuta("Ventas.mdb", "DELETE FROM Arts"); }},
        {"frmImpuestos", "La tasa del impuesto", false, impuestos("txtTasa(1)", "txtTasa(2)"), introduceTasa,
         [] { return Valor("Ventas.mdb", "SELECT Tasa1 FROM Tasas_Imp"); },
         [] { Ejecuta("Ventas.mdb", "DELETE FROM Tasas_Imp"); }},
        {"frmImpuestos", "La tasa del impuesto 2", false, impuestos("txtTasa(2)", "txtTasa(1)"), introduceTasa,
         [] { return Valor("Ventas.mdb", "SELECT Tasa2 FROM Tasas_Imp"); },
         [] { Ejecuta("Ventas.mdb", "DELETE FROM Tasas_Imp"); }},
    };
    const Lectura lecturas[] = {
        {"40,50", true, 40.5, nullptr},
        {"1.234,56", true, 1234.56, nullptr},
        {"abc", false, 0, "\"abc\" no es una cifra válida."},
        {"", true, 0, nullptr},
        {"1e308", false, 0, "\"1e308\" es demasiado grande para guardarse."},
    };
    for (const Caja& c : cajas) {
        for (const Lectura& l : lecturas) {
            SCOPED_TRACE(std::string(c.ventana) + " " + c.nombre + " \"" + l.texto + "\"");
            c.vacia();
            QLineEdit* caja = c.abre();
            ASSERT_TRUE(caja);
            Teclea(caja, QString::fromUtf8(l.texto));
            ui::Dialogs::ClearShown();
            c.guarda(caja);
            const QVariant v = c.guardado();
            const bool guarda = l.guarda && !(QString::fromUtf8(l.texto).isEmpty() && c.vacioRechazado);
            if (guarda) {
                EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
                ASSERT_FALSE(v.isNull()) << "stored";
                EXPECT_FLOAT_EQ(float(v.toDouble()), float(l.valor));
            } else {
                EXPECT_TRUE(v.isNull()) << "nothing stored: " << v.toString().toStdString();
                const QString aviso = ui::Dialogs::LastPrompt();
                if (QString::fromUtf8(l.texto).isEmpty())
                    EXPECT_EQ(aviso, "El importe ha de ser distinto de cero.");
                else
                    EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.nombre) + ": " + QString::fromUtf8(l.aviso)))
                        << aviso.toStdString();
                EXPECT_EQ(caja->text(), QString::fromUtf8(l.texto)) << "the window keeps what was typed";
            }
            Cierra();
        }
    }
}

// The used-vehicle card: a price or sale total typed in any form the reader
// takes sells the vehicle for that amount, in the sums the card works out as
// the box is left, in what it stores and in the printed contract's price; a
// text that is no amount works nothing out and is refused at the save.
TEST_F(AmountBoxes, TheUsedVehicleCardSellsAtThePriceAsTyped) {
    PreparaVehiculos();
    struct Caso {
        const char* caja;      // the box typed in: the price or the sale total
        const char* texto;
        const char* total;     // the card's sums once the box is left, the box left with the
                               // currency's decimals (nullptr: as they were)
        const char* base;
        const char* iva;
        const char* contrato;  // the contract's price
        double guardado;       // the sale total stored; -1 refused
        const char* aviso;     // the save's message when refused
    };
    const Caso casos[] = {
        {"txtTotalV", "12.000,00", "12000.00", "9917.36", "2082.64", "12.000,00 E", 12000, nullptr},
        {"txtPrecio", "12.000,00", "12000.00", "9917.36", "2082.64", "12.000,00 E", 12000, nullptr},
        {"txtTotalV", "16950", "16950.00", "14008.26", "2941.74", "16.950,00 E", 16950, nullptr},
        {"txtPrecio", "1.234,5", "1234.50", "1020.25", "214.25", "1.234,50 E", 1234.5, nullptr},
        {"txtTotalV", "999,99", "999.99", "826.44", "173.55", "999,99 E", 999.99, nullptr},
        {"txtTotalV", "abc", nullptr, nullptr, nullptr, "abc E", -1, "Total Venta ha de ser un valor numérico."},
        {"txtPrecio", "12abc", nullptr, nullptr, nullptr, "0,00 E", -1, "Precio ha de ser un valor numérico."},
        {"txtTotalV", "1e308", nullptr, nullptr, nullptr, "1e308 E", -1,
         "Total Venta: \"1e308\" es demasiado grande para guardarse."},
    };
    int matricula = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " \"" + c.texto + "\"");
        FrmVehiculos& w = FichaNueva();
        ASSERT_TRUE(w.IsVisible());
        Teclea(w.Ctl<QLineEdit>("txtMatricula"), QString("%1-BCD").arg(++matricula));
        Teclea(w.Ctl<QLineEdit>("txtPorcIvaV"), "21");
        QLineEdit* caja = w.Ctl<QLineEdit>(c.caja);
        auto sumas = [&w] {
            return QStringList{w.Ctl<QLineEdit>("txtTotalV")->text(), w.Ctl<QLineEdit>("txtBaseV")->text(),
                               w.Ctl<QLineEdit>("txtIvaV")->text()};
        };
        caja->setFocus();   // the rate box is left first
        QStringList antes = sumas();
        Teclea(caja, QString::fromUtf8(c.texto));
        QTest::keyClick(caja, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), caja) << "the box is left";
        if (c.total) {
            EXPECT_EQ(sumas(), QStringList({QString::fromUtf8(c.total), c.base, c.iva}));
        } else {
            if (caja == w.Ctl<QLineEdit>("txtTotalV")) antes[0] = caja->text();
            EXPECT_EQ(sumas(), antes) << "nothing is worked out from it";
        }
        if (c.guardado >= 0 && QLatin1String(c.caja) == QLatin1String("txtTotalV"))
            EXPECT_EQ(w.Ctl<QLineEdit>("txtPrecio")->text(), Basico::Formato_Moneda(c.guardado)) << "the price follows";

        // The sale contract from the card's print button.
        ui::Dialogs::QueueModal([](ui::Form& f) {
            auto& elige = static_cast<FrmSelImpresion&>(f);
            QTest::mouseClick(elige.OptionSel[1], Qt::LeftButton);
            QTest::keyClick(elige.OptionSel[1], Qt::Key_F6);
        });
        w.Ctl<QPushButton>("Command26")->click();
        ASSERT_TRUE(frmContrato().IsLoaded());
        EXPECT_EQ(frmContrato().txtVariable[5]->text(), QString::fromUtf8(c.contrato));
        frmContrato().Close();

        ui::Dialogs::ClearShown();
        QTest::keyClick(w.Ctl<QLineEdit>("txtMatricula"), Qt::Key_F6);
        const QVariant total = Valor("Ventas.mdb", "SELECT TotalV FROM Vehiculos");
        if (c.guardado >= 0) {
            EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
            ASSERT_FALSE(total.isNull());
            EXPECT_FLOAT_EQ(float(total.toDouble()), float(c.guardado));
            EXPECT_FLOAT_EQ(float(Valor("Ventas.mdb", "SELECT Precio FROM Vehiculos").toDouble()), float(c.guardado));
            EXPECT_FLOAT_EQ(float(Valor("Ventas.mdb", "SELECT BaseV + IvaV FROM Vehiculos").toDouble()),
                            float(c.guardado));
        } else {
            EXPECT_TRUE(total.isNull()) << "nothing stored: " << total.toString().toStdString();
            EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.aviso));
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.texto)) << "the card keeps what was typed";
        }
        Cierra();
    }
}

// A click into the sale total of a stored card, that shows "14520.00", and
// "12.000,00" typed after it: the box holds a typo, not 145.200.012.000. The
// card works nothing out from it and its save says so, the focus back in the
// box, the stored total as it was.
TEST_F(AmountBoxes, TheUsedVehicleCardRefusesAnAmountTypedAfterTheOneItShowed) {
    PreparaVehiculos();
    FrmVehiculos& w = FichaNueva();
    ASSERT_TRUE(w.IsVisible());
    Teclea(w.Ctl<QLineEdit>("txtMatricula"), "1-TYP");
    Teclea(w.Ctl<QLineEdit>("txtPorcIvaV"), "21");
    Teclea(w.Ctl<QLineEdit>("txtTotalV"), "14520");
    QTest::keyClick(w.Ctl<QLineEdit>("txtTotalV"), Qt::Key_Tab);
    QTest::keyClick(w.Ctl<QLineEdit>("txtMatricula"), Qt::Key_F6);
    ASSERT_EQ(Valor("Ventas.mdb", "SELECT TotalV FROM Vehiculos").toDouble(), 14520);
    const qint64 id = Valor("Ventas.mdb", "SELECT ID FROM Vehiculos").toLongLong();
    Cierra();

    frmVehiculos().Entrar(id);
    w.Widget()->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Widget()->window()));
    QLineEdit* total = w.Ctl<QLineEdit>("txtTotalV");
    const QStringList sumas{total->text(), w.Ctl<QLineEdit>("txtBaseV")->text(), w.Ctl<QLineEdit>("txtIvaV")->text(),
                            w.Ctl<QLineEdit>("txtPrecio")->text()};
    ASSERT_EQ(Basico::ParseAmount(total->text()), 14520) << total->text().toStdString();
    // The click puts the cursor after what the box shows.
    total->setFocus();
    total->deselect();
    total->end(false);
    QTest::keyClicks(total, "12.000,00");
    const QString tecleado = total->text();
    EXPECT_TRUE(tecleado.endsWith("12.000,00")) << tecleado.toStdString();
    QTest::keyClick(total, Qt::Key_Tab);
    EXPECT_EQ((QStringList{total->text(), w.Ctl<QLineEdit>("txtBaseV")->text(), w.Ctl<QLineEdit>("txtIvaV")->text(),
                           w.Ctl<QLineEdit>("txtPrecio")->text()}),
              (QStringList{tecleado, sumas[1], sumas[2], sumas[3]}))
        << "nothing is worked out from it";

    ui::Dialogs::ClearShown();
    QTest::keyClick(w.Ctl<QLineEdit>("txtMatricula"), Qt::Key_F6);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Total Venta ha de ser un valor numérico.");
    EXPECT_EQ(QApplication::focusWidget(), total) << "the focus is back in the box";
    EXPECT_EQ(total->text(), tecleado) << "the card keeps what was typed";
    EXPECT_DOUBLE_EQ(Valor("Ventas.mdb", "SELECT TotalV FROM Vehiculos").toDouble(), 14520);
    EXPECT_DOUBLE_EQ(Valor("Ventas.mdb", "SELECT Precio FROM Vehiculos").toDouble(), 14520);
    Cierra();
}

// The card's kilometres are whole, read as the revisions read them: the
// thousands point of "12.500" never makes them twelve and a half.
TEST_F(AmountBoxes, TheUsedVehicleCardKeepsItsKilometresWhole) {
    PreparaVehiculos();
    const struct { const char* texto; double guardado; } casos[] = {
        {"12.500", 12500}, {"12500", 12500}, {"1.234.567", 1234567}, {"12,5", -1}, {"12.5", -1}, {"abc", -1},
    };
    int matricula = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        FrmVehiculos& w = FichaNueva();
        ASSERT_TRUE(w.IsVisible());
        Teclea(w.Ctl<QLineEdit>("txtMatricula"), QString("%1-KMS").arg(++matricula));
        Teclea(w.Ctl<QLineEdit>("txtKms"), QString::fromUtf8(c.texto));
        ui::Dialogs::ClearShown();
        QTest::keyClick(w.Ctl<QLineEdit>("txtKms"), Qt::Key_F6);
        const QVariant kms = Valor("Ventas.mdb", "SELECT Kms FROM Vehiculos");
        if (c.guardado >= 0) {
            EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
            EXPECT_DOUBLE_EQ(kms.toDouble(), c.guardado);
        } else {
            EXPECT_TRUE(kms.isNull()) << "nothing stored: " << kms.toString().toStdString();
            EXPECT_EQ(ui::Dialogs::LastPrompt(), "Kilómetros ha de ser un valor numérico.");
        }
        Cierra();
    }
}

// The labour-line window, typed as a user types a line: name, hours, price
// and discount, each closed with Enter, and Enter in the line total adds it.
// The line keeps the price it shows and its total comes from that price; a
// price that is no amount is said, and no line is added.
TEST_F(AmountBoxes, TheLabourLineKeepsThePriceItShowsAndRefusesWhatIsNoAmount) {
    const struct {
        const char* horas;
        const char* precio;
        const char* dto;
        const char* linea[4];   // hours, price, discount and total as the line shows them
        double guardado[2];     // price and total kept
        const char* aviso;      // the message when refused
    } casos[] = {
        {"3", "3,335", "10", {"3", "3.34", "10", "9.02"}, {3.34, 9.02}, nullptr},
        {"3", "1000,125", "5", {"3", "1000.13", "5", "2850.37"}, {1000.13, 2850.37}, nullptr},
        {"1,5", "1.234,5", "", {"1.5", "1234.50", "", "1851.75"}, {1234.5, 1851.75}, nullptr},
        {"2", "abc", "", {}, {}, "El precio: \"abc\" no es una cifra válida."},
        {"2", "1e308", "", {}, {}, "El precio: \"1e308\" es demasiado grande para guardarse."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.precio);
        Basico::Vacia_Lineas_Obra();
        ui::Dialogs::Reset();
        bool probado = false;
        ui::Dialogs::QueueModal([&c, &probado](ui::Form& f) {
            f.Widget()->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.Widget()->window()));
            auto* nombre = f.Ctl<QComboBox>("cmbNombre");
            nombre->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), "Cambio de aceite");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            for (const char* texto : {c.horas, c.precio, c.dto}) {
                auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_TRUE(caja);
                caja->selectAll();
                QTest::keyClick(caja, Qt::Key_Delete);
                QTest::keyClicks(caja, QString::fromUtf8(texto));
                QTest::keyClick(caja, Qt::Key_Return);
            }
            ASSERT_EQ(QApplication::focusWidget(), f.Ctl<QLineEdit>("txtTotal_Linea"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto* grid = f.Ctl<ui::Grid>("Grid");
            auto* precio = f.Ctl<QLineEdit>("txtPrecio");
            if (c.aviso) {
                EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith(QString::fromUtf8(c.aviso)))
                    << ui::Dialogs::LastPrompt().toStdString();
                EXPECT_EQ(grid->Rows(), 1) << "no line added";
                EXPECT_EQ(precio->text(), QString::fromUtf8(c.precio)) << "the box keeps what was typed";
                EXPECT_EQ(QApplication::focusWidget(), precio);
                QTest::keyClick(precio, Qt::Key_Escape);
            } else {
                EXPECT_EQ(ui::Dialogs::LastPrompt(), "") << "no message";
                ASSERT_EQ(grid->Rows(), 2);
                QStringList fila;
                for (int col = 3; col <= 6; ++col) fila << grid->TextMatrix(0, col);
                EXPECT_EQ(fila, QStringList({c.linea[0], c.linea[1], c.linea[2], c.linea[3]}));
                EXPECT_EQ(f.Ctl<QLineEdit>("txtTotal")->text(), c.linea[3]);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            }
            probado = true;
        });
        const bool aceptado = frmInsObra().Entrar();
        EXPECT_TRUE(probado);
        EXPECT_EQ(aceptado, c.aviso == nullptr);
        if (c.aviso) {
            EXPECT_EQ(Basico::Num_Lineas_Obra, 0);
        } else {
            ASSERT_EQ(Basico::Num_Lineas_Obra, 1);
            EXPECT_DOUBLE_EQ(Basico::Lineas_Obra[1].Precio, c.guardado[0]);
            EXPECT_DOUBLE_EQ(Basico::Lineas_Obra[1].Total, c.guardado[1]);
            EXPECT_DOUBLE_EQ(frmInsObra().Total_Mano_Obra, c.guardado[1]);
        }
    }
    Basico::Vacia_Lineas_Obra();
}

}  // namespace
