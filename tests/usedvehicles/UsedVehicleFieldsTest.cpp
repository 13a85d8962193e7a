// The used-vehicle record as a user drives it in the main window: its lists,
// the new owner and the party locators, the amounts, focus colours and
// cleaning, the Enter chains, the photos and the extras picker.
#include "data/Instalacion.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "shell/MDIPrinc.h"
#include "shell/frmLocVendedores.h"
#include "support/TestEnv.h"
#include "usedvehicles/frmExtras.h"
#include "usedvehicles/frmVehiculos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace {

class UsedVehicleFields : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ui::Dialogs::Reset();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
        MDIPrinc().Actualiza_Mod();
        for (const char* sql : {"INSERT INTO MarcaV (Nombre) VALUES ('Seat')",
                                "INSERT INTO MarcaV (Nombre) VALUES ('O''Neil')",
                                "INSERT INTO Modelos (nombre, Marca) VALUES ('Ibiza', 'Seat')",
                                "INSERT INTO Modelos (nombre, Marca) VALUES ('Leon', 'Seat')",
                                "INSERT INTO Modelos (nombre, Marca) VALUES ('Mar', 'O''Neil')",
                                "INSERT INTO Combustible (nombre) VALUES ('Diesel')",
                                "INSERT INTO Combustible (nombre) VALUES ('Gasolina')",
                                "INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana')",
                                "INSERT INTO Clientes (Codigo, Nombre) VALUES ('2', 'Berta')",
                                "INSERT INTO Proveedores (Proveedor) VALUES ('Desguaces Sur')",
                                "INSERT INTO Vendedores (Codigo, Nombre) VALUES ('001', 'Luis')",
                                "INSERT INTO Vendedores (Codigo, Nombre) VALUES ('002', 'Marta')"})
            Ejecuta(sql);
        QMainWindow* main = MDIPrinc().MainWindow();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override {
        for (ui::Form* f : std::initializer_list<ui::Form*>{&frmExtras(), &frmLocVendedores(), &frmLocClientes(),
                                                            &frmLocProveedores(), &frmClientes(), &frmVehiculos()})
            if (f->IsLoaded()) f->Close();
        ui::Dialogs::QueueAnswer(ui::vbYes);
        MDIPrinc().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }
    void Ejecuta(const QString& sql, const QVariantList& params = {}) {
        db::Database v = db::Database::Open(PathOf("Ventas.mdb"));
        ASSERT_TRUE(v.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
    }
    QVariant Valor(const QString& sql) { return db::Database::Open(PathOf("Ventas.mdb")).Scalar(sql); }

    static FrmVehiculos& F() { return frmVehiculos(); }
    static QLineEdit* Box(const char* n) { return F().Ctl<QLineEdit>(n); }
    static QComboBox* Combo(const char* n) { return F().Ctl<QComboBox>(n); }
    static QStringList Items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    static void Tecla(int key) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(key));
    }
    static QString Foco() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The page that takes room in the window: the one in front.
    static int Delante() {
        for (int i = 0; i < 4; ++i)
            if (!F().Ctl<QWidget>(QStringLiteral("pctFrame(%1)").arg(i))->size().isEmpty()) return i;
        return -1;
    }
    static int Fondo(QWidget* w) { return ui::ToVbColor(w->palette().color(QPalette::Base)); }
    // Types into a field as a user does: focus in, text, focus out to another field.
    static void Escribe(const char* campo, const QString& texto, const char* despues = "txtColor") {
        QWidget* w = F().Ctl<QWidget>(campo);
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(texto);
        else qobject_cast<QComboBox*>(w)->setEditText(texto);
        F().Ctl<QWidget>(despues)->setFocus();
    }
};

TEST_F(UsedVehicleFields, EnteringTheRecordFillsItsListsAndAMakeChosenListsItsModels) {
    F().Entrar(-1);
    QComboBox* ano = Combo("cmbAno");
    const int actual = QDate::currentDate().year();
    ASSERT_EQ(ano->count(), 101);
    EXPECT_EQ(ano->itemText(0), QString::number(actual));
    EXPECT_EQ(ano->itemText(100), QString::number(actual - 100));
    EXPECT_EQ(ano->currentText(), "");
    EXPECT_EQ(Items(Combo("cmbMarca")), QStringList({"O'Neil", "Seat"}));
    EXPECT_EQ(Combo("cmbModelo")->count(), 0);
    EXPECT_EQ(Items(Combo("cmbCombustible")), QStringList({"Diesel", "Gasolina"}));
    EXPECT_EQ(Items(Combo("cmbCliente")), QStringList({"Ana", "Berta"}));
    EXPECT_EQ(Items(Combo("cmbProveedor")), QStringList({"Desguaces Sur"}));
    EXPECT_EQ(Items(Combo("cmbVendedor")), QStringList({"Luis", "Marta"}));
    EXPECT_EQ(Items(Combo("cmbResponsable")), QStringList({"Luis", "Marta"}));
    EXPECT_EQ(Items(Combo("cmbVendido")), QStringList({"En stock", "Prestado", "Vendido"}));

    // A make chosen from the list (a quote in it included) offers its models;
    // a make typed does not.
    QComboBox* marca = Combo("cmbMarca");
    for (const auto& [indice, modelos] : {std::pair{0, QStringList{"Mar"}}, std::pair{1, QStringList{"Ibiza", "Leon"}}}) {
        marca->setCurrentIndex(indice);
        emit marca->activated(indice);
        EXPECT_EQ(Items(Combo("cmbModelo")), modelos);
    }
    marca->setEditText("O'Neil");
    EXPECT_EQ(Items(Combo("cmbModelo")), QStringList({"Ibiza", "Leon"}));

    // A make added elsewhere shows the next time the record is entered.
    Ejecuta("INSERT INTO MarcaV (Nombre) VALUES ('Audi')");
    EXPECT_EQ(marca->count(), 2);
    F().Entrar(-1);
    EXPECT_EQ(Items(marca), QStringList({"Audi", "O'Neil", "Seat"}));
}

// The box left shows its own amount with the currency's decimals too.
TEST_F(UsedVehicleFields, LeavingAnAmountRecomputesTheOthersOfItsGroup) {
    struct Caso {
        const char* que;
        QList<std::pair<const char*, const char*>> escrito;   // set before, the last one typed and left
        QList<std::pair<const char*, const char*>> esperado;
    };
    const Caso casos[] = {
        {"purchase base", {{"txtPorcIvaC", "21"}, {"txtBaseC", "1000"}},
         {{"txtIvaC", "210.00"}, {"txtTotalC", "1210.00"}, {"txtBaseC", "1000.00"}}},
        {"purchase total", {{"txtPorcIvaC", "21"}, {"txtTotalC", "1210"}},
         {{"txtBaseC", "1000.00"}, {"txtIvaC", "210.00"}, {"txtTotalC", "1210.00"}}},
        {"purchase VAT typed is recomputed", {{"txtPorcIvaC", "21"}, {"txtTotalC", "1210.00"}, {"txtIvaC", "100"}},
         {{"txtBaseC", "1000.00"}, {"txtIvaC", "210.00"}}},
        {"sale VAT recomputes nothing", {{"txtBaseV", "5"}, {"txtIvaV", "100"}},
         {{"txtIvaV", "100.00"}, {"txtTotalV", ""}, {"txtBaseV", "5"}}},
        {"sale base", {{"txtPorcIvaV", "21"}, {"txtBaseV", "1000"}},
         {{"txtIvaV", "210.00"}, {"txtTotalV", "1210.00"}, {"txtPrecio", "1210.00"}}},
        {"price", {{"txtPorcIvaV", "21"}, {"txtPrecio", "15000"}},
         {{"txtTotalV", "15000.00"}, {"txtBaseV", "12396.69"}, {"txtIvaV", "2603.31"}, {"txtPrecio", "15000.00"}}},
        {"sale total", {{"txtPorcIvaV", "21"}, {"txtTotalV", "1210"}},
         {{"txtPrecio", "1210.00"}, {"txtBaseV", "1000.00"}, {"txtIvaV", "210.00"}, {"txtTotalV", "1210.00"}}},
        {"empty base", {{"txtPorcIvaC", "21"}, {"txtBaseC", ""}}, {{"txtIvaC", "0.00"}, {"txtTotalC", "0.00"}}},
        {"decimal comma", {{"txtPorcIvaC", "21"}, {"txtBaseC", "1000,50"}},
         {{"txtIvaC", "210.11"}, {"txtTotalC", "1210.61"}, {"txtBaseC", "1000.50"}}},
        {"rate of -100 leaves the base", {{"txtPorcIvaC", "-100"}, {"txtBaseC", "7"}, {"txtTotalC", "50"}},
         {{"txtBaseC", "7"}, {"txtIvaC", "43.00"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        F().Entrar(-1);
        for (int i = 0; i + 1 < c.escrito.size(); ++i) Box(c.escrito[i].first)->setText(c.escrito[i].second);
        Escribe(c.escrito.last().first, c.escrito.last().second);
        for (const auto& [campo, texto] : c.esperado) EXPECT_EQ(Box(campo)->text(), texto) << campo;
    }
}

TEST_F(UsedVehicleFields, ANewOwnerWhoIsNoClientIsOfferedForCreation) {
    F().Entrar(-1);
    const QString pregunta = "El 'nuevo propietario' o cliente introducido no existe. ¿Desea darlo de alta ahora?";
    // An existing client or an empty box asks nothing.
    for (const char* nombre : {"Ana", ""}) {
        ui::Dialogs::ClearShown();
        Escribe("cmbCliente", nombre, "txtRealizaT");
        EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << nombre;
    }
    ui::Dialogs::QueueAnswer(ui::vbNo);
    Escribe("cmbCliente", "Carla O'Hara", "txtRealizaT");
    EXPECT_EQ(ui::Dialogs::LastPrompt(), pregunta);
    EXPECT_FALSE(frmClientes().IsLoaded());
    // The check saw the name as typed; the box keeps it cleaned.
    EXPECT_EQ(Combo("cmbCliente")->currentText(), QString::fromUtf8("Carla O´Hara"));

    ui::Dialogs::QueueAnswer(ui::vbYes);
    Escribe("cmbCliente", "Dora", "txtRealizaT");
    ASSERT_TRUE(frmClientes().IsVisible());
    EXPECT_EQ(frmClientes().Ctl<QLineEdit>("txtNombre")->text(), "Dora");
    frmClientes().Close();

    // "Nuevo propietario" opens the card with the box's name, without asking.
    ui::Dialogs::ClearShown();
    Combo("cmbCliente")->setEditText("Ana");
    F().Ctl<QPushButton>("Command3")->click();
    ASSERT_TRUE(frmClientes().IsVisible());
    EXPECT_EQ(frmClientes().Ctl<QLineEdit>("txtNombre")->text(), "Ana");
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
}

TEST_F(UsedVehicleFields, ThePartyLocatorsHandTheChosenNameBackIntoTheirCombo) {
    F().Entrar(-1);
    struct Caso { const char* boton; const char* combo; ui::Form* locator; int fila; const char* nombre; };
    const Caso casos[] = {
        {"Command6", "cmbVendedor", &frmLocVendedores(), 2, "Marta"},
        {"Command7", "cmbResponsable", &frmLocVendedores(), 1, "Luis"},
        {"Command5", "cmbCliente", &frmLocClientes(), 2, "Berta"},
        {"Command4", "cmbProveedor", &frmLocProveedores(), 1, "Desguaces Sur"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        F().Ctl<QPushButton>(c.boton)->click();
        ASSERT_TRUE(c.locator->IsVisible());
        ui::Grid* grid = c.locator->Ctl<ui::Grid>("Grid1") ? c.locator->Ctl<ui::Grid>("Grid1")
                                                            : c.locator->Ctl<ui::Grid>("Grid");
        ASSERT_NE(grid, nullptr);
        // The heading row chooses nothing and leaves the locator open.
        grid->SetRow(0);
        c.locator->Ctl<QPushButton>("Command4")->click();
        EXPECT_TRUE(c.locator->IsVisible());
        EXPECT_EQ(Combo(c.combo)->currentText(), "");
        grid->SetRow(c.fila);
        c.locator->Ctl<QPushButton>("Command4")->click();
        EXPECT_FALSE(c.locator->IsVisible());
        EXPECT_EQ(Combo(c.combo)->currentText(), c.nombre);
    }
    EXPECT_EQ(Combo("cmbVendedor")->currentText(), "Marta");   // each mission writes its own combo only
}

TEST_F(UsedVehicleFields, FieldsLightUpOnArrivalAndLeaveCleanedOfQuotes) {
    F().Entrar(-1);
    QLineEdit* matricula = Box("txtMatricula");
    matricula->setText("AB'12\"C\"");
    matricula->setFocus();
    EXPECT_EQ(Fondo(matricula), 0x80FFFF);
    EXPECT_EQ(matricula->selectedText(), matricula->text());
    // The sale total, lit when the window opens, goes white as the focus
    // comes to another box: only the focused box is lit.
    EXPECT_EQ(Fondo(Box("txtTotalV")), 0xFFFFFF);
    Box("txtChasis")->setFocus();
    EXPECT_EQ(matricula->text(), QString::fromUtf8("AB´12``C``"));
    EXPECT_EQ(Fondo(matricula), 0xFFFFFF);
    // A combo's text is cleaned too; leaving the make does not refill the models.
    QComboBox* marca = Combo("cmbMarca");
    marca->setCurrentIndex(1);
    emit marca->activated(1);
    Escribe("cmbMarca", "O'Neil", "txtChasis");
    EXPECT_EQ(marca->currentText(), QString::fromUtf8("O´Neil"));
    EXPECT_EQ(Items(Combo("cmbModelo")), QStringList({"Ibiza", "Leon"}));
    // A full reference with a quote grows beyond its typing limit, kept whole.
    Escribe("txtReferencia", QString(29, 'R') + "\"", "txtChasis");
    EXPECT_EQ(Box("txtReferencia")->text().size(), 31);
}

// Another window active while the record moves its focus (a message after a
// save, the locator opening a vehicle into the open record): the field left
// loses its highlight all the same, and only the focused field stays lit.
TEST_F(UsedVehicleFields, OnlyTheFocusedFieldStaysLitWhenTheFocusMovedWhileAnotherWindowWasActive) {
    F().Entrar(-1);
    QWidget* record = Box("txtMatricula")->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(record));
    Escribe("txtMatricula", "1234ABC", "txtChasis");
    ASSERT_EQ(Fondo(Box("txtChasis")), 0x80FFFF);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    F().Entrar(-1);   // the record again, as the locator opens it: the focus back to the code
    record->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(record));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Box("txtReferencia"));
    QStringList lit;
    for (QWidget* w : record->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) || qobject_cast<QComboBox*>(w))
            if (Fondo(w) == 0x80FFFF && w != Box("txtTotalV")) lit << w->objectName();
    EXPECT_EQ(lit.join(' ').toStdString(), "txtReferencia");
}

// Opened from the main window's menu, Tab walks each page down its first
// column of fields, then down the second, as they stand on screen; an amount
// typed shows the currency's decimals, to the right, once left, beside the
// amounts worked out from it, and so does the vehicle shown again.
TEST_F(UsedVehicleFields, TabFollowsTheRowsAndAmountsShowTheCurrencysDecimals) {
    QAction* alta = MDIPrinc().MainWindow()->findChild<QAction*>("mnualtavehioca");
    ASSERT_NE(alta, nullptr);
    alta->trigger();
    ASSERT_TRUE(F().IsVisible());
    QApplication::setActiveWindow(F().Frame());
    QApplication::processEvents();
    struct Pagina { const char* primero; int pasos; };
    for (const Pagina& p : {Pagina{"txtReferencia", 13}, Pagina{"cmbProveedor", 14}, Pagina{"cmbCliente", 14}}) {
        SCOPED_TRACE(p.primero);
        F().Ctl<QWidget>(p.primero)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QWidget* antes = QApplication::focusWidget();
        for (int i = 0; i < p.pasos; ++i) {
            Tecla(Qt::Key_Tab);
            QWidget* ahora = QApplication::focusWidget();
            ASSERT_NE(ahora, nullptr);
            const QPoint a = antes->mapTo(F().Widget(), QPoint(0, 0)), b = ahora->mapTo(F().Widget(), QPoint(0, 0));
            EXPECT_TRUE((b.x() == a.x() && b.y() > a.y()) || b.x() > a.x())
                << antes->objectName().toStdString() << " -> " << ahora->objectName().toStdString();
            antes = ahora;
        }
    }
    const struct { const char* caja; const char* tecleado; const char* mostrado; } importes[] = {
        {"txtPrecio", "10.000,00", "10000.00"},
        {"txtBaseC", "12000", "12000.00"},
        {"txtImporteDoc", "150,5", "150.50"},
    };
    for (const auto& c : importes) {
        SCOPED_TRACE(c.caja);
        QLineEdit* box = Box(c.caja);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, c.tecleado);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(box->text(), c.mostrado);
        EXPECT_TRUE(box->alignment() & Qt::AlignRight);
    }
    EXPECT_EQ(Box("txtTotalV")->text(), "10000.00") << "worked out from the price";
    EXPECT_TRUE(Box("txtTotalV")->alignment() & Qt::AlignRight);
    // Enter at the end of the general chain saves the vehicle.
    Box("txtMatricula")->setText("1234-BCD");
    Box("txtPrecio")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Tecla(Qt::Key_Return);
    const qint64 id = Valor("SELECT ID FROM Vehiculos").toLongLong();
    ASSERT_GT(id, 0) << ui::Dialogs::LastPrompt().toStdString();
    Ejecuta("UPDATE Vehiculos SET Chasis = ?, Observaciones = ? WHERE ID = ?",
            {"WDD2130041A123456789", QString::fromUtf8("Revisado en taller oficial, neumáticos nuevos y ITV en vigor"), id});
    F().Entrar(id);
    // A vehicle shown reads every box from its start, lists included.
    for (QLineEdit* e : F().Widget()->findChildren<QLineEdit*>())
        if (!e->hasFocus() && !e->text().isEmpty())
            EXPECT_EQ(e->cursorPosition(), 0) << e->objectName().toStdString() << " " << e->text().toStdString();
    EXPECT_EQ(Box("txtMatricula")->text(), "1234-BCD");
    EXPECT_EQ(Box("txtPrecio")->text(), "10000.00");
    EXPECT_EQ(Box("txtBaseC")->text(), "12000.00");
    EXPECT_EQ(Box("txtImporteDoc")->text(), "150.50");
    EXPECT_EQ(Box("txtTotalV")->text(), "10000.00");
}

TEST_F(UsedVehicleFields, EnterWalksEachTabsChainAndTheTabInFrontFollowsTheFocus) {
    F().Entrar(-1);
    ASSERT_EQ(Foco(), "txtReferencia");
    const QStringList general = {"txtMatricula", "txtChasis", "cmbMarca", "cmbModelo", "cmbTipo", "cmbEstado",
                                 "cmbCarroceria", "cmbCilindrada", "cmbPotencia", "cmbCombustible", "cmbAno",
                                 "txtColor", "txtPrecio"};
    for (const QString& siguiente : general) {
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Foco(), siguiente);
        EXPECT_EQ(Delante(), 0);
    }
    // The technical chain ends in Text6 without a save.
    F().Ctl<QWidget>("Text7")->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), "Text6");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), "Text6");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Vehiculos").toInt(), 0);

    // Kilometres lead into the purchase tab, its chain into the sale tab.
    Box("txtKms")->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), "cmbProveedor");
    EXPECT_EQ(Delante(), 1);
    F().Ctl<QWidget>("cmbResponsable")->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), "cmbCliente");
    EXPECT_EQ(Delante(), 2);
    // The Tab key goes the same way: from Text12 into the general tab.
    F().Ctl<QWidget>("Text12")->setFocus();
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), "txtReferencia");
    EXPECT_EQ(Delante(), 0);

    // Enter at the end of the general chain saves the record.
    Box("txtMatricula")->setText("1234-BCD");
    Box("txtPrecio")->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Vehiculos").toInt(), 1);
    EXPECT_EQ(Valor("SELECT Matricula FROM Vehiculos").toString(), "1234-BCD");
    EXPECT_EQ(Foco(), "txtPrecio");
    // ... and at the end of the sale chain, where the sale tab stays in front
    // for the next vehicle and the focus stays in the field.
    Box("txtMatricula")->setText("5678-CDF");
    F().Ctl<QWidget>("cmbCliente")->setFocus();
    F().Ctl<QWidget>("cmbVendedor")->setFocus();
    ASSERT_EQ(Delante(), 2);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Vehiculos").toInt(), 2);
    EXPECT_EQ(Foco(), "cmbVendedor");
    EXPECT_EQ(Delante(), 2);
    EXPECT_TRUE(Box("txtMatricula")->text().isEmpty());
}

TEST_F(UsedVehicleFields, PhotosAreCountedBrowsedBothWaysAndOpenedOnADoubleClick) {
    QImage imagen(100, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QString a = PathOf("a.jpg"), b = PathOf("b.jpg"), c = PathOf("c.jpg");
    for (const QString& f : {a, b, c}) ASSERT_TRUE(imagen.save(f, "JPG"));
    ASSERT_TRUE(QFile::copy(a, PathOf("nota.txt")));
    Ejecuta("INSERT INTO Vehiculos (ID, Referencia, Matricula, Ruta) VALUES (3, 'V''3', 'P3', ?)", {b});
    for (const QString& f : {a, b, c}) Ejecuta("INSERT INTO Fotografias (ReferenciaV, Ruta) VALUES ('V''3', ?)", {f});
    Ejecuta("INSERT INTO Fotografias (ReferenciaV, Ruta) VALUES ('otro', ?)", {a});
    F().Entrar(3);
    QLabel* ruta = F().Ctl<QLabel>("lblRuta");
    EXPECT_EQ(F().Ctl<QLabel>("Label45")->text(), QString::fromUtf8("Total fotografías:3"));
    EXPECT_EQ(ruta->text(), b);
    QLabel* foto = F().Ctl<QLabel>("Image1");
    EXPECT_FALSE(foto->isHidden());
    // The picture fills the frame's width, its proportions kept.
    EXPECT_EQ(foto->width(), F().Ctl<QWidget>("pctFoto")->width());

    struct Paso { const char* boton; QString ruta; };
    const Paso pasos[] = {{"cmdTicketp", c}, {"cmdTicketp", c}, {"cmdTicketa", b}, {"cmdTicketa", a}, {"cmdTicketa", a}};
    for (const Paso& p : pasos) {
        F().Ctl<QPushButton>(p.boton)->click();
        EXPECT_EQ(ruta->text(), p.ruta) << p.boton;
    }

    // A double click opens a picture that exists; any other path does nothing.
    shell::ClearRequests();
    QTest::mouseDClick(F().Ctl<QWidget>("pctFoto"), Qt::LeftButton);
    ASSERT_EQ(shell::Requests().size(), 1);
    EXPECT_TRUE(shell::Requests().first().contains("a.jpg"));
    for (const QString& otra : {PathOf("nota.txt"), PathOf("falta.jpg"), QString()}) {
        shell::ClearRequests();
        ruta->setText(otra);
        QTest::mouseDClick(F().Ctl<QWidget>("pctFoto"), Qt::LeftButton);
        EXPECT_TRUE(shell::Requests().isEmpty()) << otra.toStdString();
    }
    // A photo on show that is not among the vehicle's rows: a browse step only counts.
    ruta->setText(PathOf("suelta.jpg"));
    F().Ctl<QPushButton>("cmdTicketp")->click();
    EXPECT_EQ(ruta->text(), PathOf("suelta.jpg"));
}

TEST_F(UsedVehicleFields, ExtrasArePickedFromThePredefinedOnesAndShownInTheRecord) {
    for (const char* e : {"Alarma", "Climatizador", "Llantas", "climatizador"})
        Ejecuta("INSERT INTO Extras_Pred (nombre) VALUES (?)", {QString::fromUtf8(e)});
    F().Entrar(-1);
    F().Extras_Vehiculo = {"Climatizador", "Techo"};
    F().Rellena_Extras();

    auto columna = [](ui::Grid* g) {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) out << g->TextMatrix(r, 0);
        return out;
    };
    // Esc after moving changes nothing.
    ui::Dialogs::QueueModal([&](ui::Form&) {
        EXPECT_EQ(columna(frmExtras().Todos()), QStringList({"Alarma", "climatizador", "Llantas"}));
        EXPECT_EQ(columna(frmExtras().Elegidos()), QStringList({"Climatizador", "Techo"}));
        // Each list stands on its last row: the last predefined one moves.
        EXPECT_EQ(frmExtras().Todos()->Row(), 2);
        EXPECT_EQ(frmExtras().Elegidos()->Row(), 1);
        frmExtras().Anade_Extra();
        EXPECT_EQ(columna(frmExtras().Elegidos()), QStringList({"Climatizador", "Techo", "Llantas"}));
        QTest::keyClick(frmExtras().Widget(), Qt::Key_Escape);
    });
    F().Ctl<QPushButton>("Command1")->click();
    EXPECT_EQ(F().Extras_Vehiculo, QStringList({"Climatizador", "Techo"}));

    // Moves both ways, then Enter accepts.
    ui::Dialogs::QueueModal([&](ui::Form&) {
        frmExtras().Todos()->SetRow(2);
        frmExtras().Anade_Extra();                      // Llantas down
        frmExtras().Elegidos()->SetRow(1);
        frmExtras().Quita_Extra();                      // Techo back up, in character-code order
        EXPECT_EQ(columna(frmExtras().Todos()), QStringList({"Alarma", "Techo", "climatizador"}));
        EXPECT_EQ(columna(frmExtras().Elegidos()), QStringList({"Climatizador", "Llantas"}));
        QTest::keyClick(frmExtras().Widget(), Qt::Key_Return);
    });
    QTest::mouseClick(F().Ctl<QListWidget>("lstExtras")->viewport(), Qt::RightButton);
    EXPECT_EQ(F().Extras_Vehiculo, QStringList({"Climatizador", "Llantas"}));
    QListWidget* lista = F().Ctl<QListWidget>("lstExtras");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(1)->text(), "Llantas");

    // Moving from an empty list says so and moves nothing.
    ui::Dialogs::QueueModal([&](ui::Form&) {
        while (frmExtras().Elegidos()->Rows() > 0) frmExtras().Quita_Extra();
        ui::Dialogs::ClearShown();
        frmExtras().Quita_Extra();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "Es preciso seleccionar el extra a pasar.");
        frmExtras().Acepta_Extras();
    });
    F().Ctl<QPushButton>("Command1")->click();
    EXPECT_TRUE(F().Extras_Vehiculo.isEmpty());
    EXPECT_EQ(lista->count(), 0);
}

}  // namespace
