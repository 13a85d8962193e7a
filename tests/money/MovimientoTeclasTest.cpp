// The cash movement window as a clerk keys it, opened from the main window's
// menu: a number box left with a text that is no number is refused where it
// was typed, and every other box keeps what was typed into it.
#include "common/Basico.h"
#include "common/MonedaActiva.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "money/frmMovimientos.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

namespace {

class MovimientoTeclas : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
        Basico::Moneda_Activa = "1";
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Muestra();
        Basico::Crea_Base_Ano(ano);
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
        ASSERT_TRUE(d.Execute("INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
                              "VALUES (3, 7, ?, 'Ingreso en el banco', 40, 0, 'Caja')",
                              {QDate::currentDate().toString("yyyyMMdd")}));
        d.Close();
    }
    void TearDown() override {
        if (frmMovimientos().IsLoaded()) frmMovimientos().Close();
        CierraPrincipal();
        TestEnv::TearDown();
    }
    const int ano = QDate::currentDate().year();

    static FrmMovimientos& AbreDesdeElMenu() {
        QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuMovimientos");
        EXPECT_TRUE(item && item->isEnabled());
        if (item) item->trigger();
        FrmMovimientos& w = frmMovimientos();
        EXPECT_TRUE(w.IsVisible());
        QApplication::setActiveWindow(MDIPrinc().MainWindow());
        QCoreApplication::processEvents();
        return w;
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    // Keys typed where the focus is, as the clerk types them.
    static void Teclea(const QString& texto) {
        for (const QChar c : texto) {
            if (c.unicode() < 128) QTest::keyClick(Foco(), c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, Foco(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void Pulsa(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Foco(), Qt::Key(tecla), mods);
        QCoreApplication::processEvents();
    }
};

// Concept, amount and "Salida" typed, then a number that is no number
// typed over the proposed one and the box left by Tab, by Enter or by a
// click on another box: the message says so, the number box takes the focus
// back, and the rest of the movement is as it was typed. Mended there, the
// movement is stored with what was typed.
TEST_F(MovimientoTeclas, ANumberThatIsNoNumberIsRefusedAndKeepsTheOtherBoxes) {
    const struct { const char* como; int tecla; } salidas[] = {{"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}, {"click", 0}};
    for (const auto& s : salidas) {
        SCOPED_TRACE(s.como);
        FrmMovimientos& w = AbreDesdeElMenu();
        const QString propuesto = w.txtNumero->text();
        ASSERT_EQ(Foco(), w.txtConcepto) << "the window opens on the concept";
        Teclea("Compra de sellos");
        Pulsa(Qt::Key_Return);
        ASSERT_EQ(Foco(), w.txtImporte);
        Teclea("12,50");
        Pulsa(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(w.Option1[1]->isChecked());
        Pulsa(Qt::Key_N, Qt::AltModifier);
        ASSERT_EQ(Foco(), w.txtNumero);
        w.txtNumero->selectAll();
        Teclea("7 €");
        ui::Dialogs::ClearShown();
        if (s.tecla) Pulsa(s.tecla);
        else QTest::mouseClick(w.txtConcepto, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "El número de movimiento no es válido.");
        EXPECT_EQ(ui::Dialogs::Shown().size(), 1) << "said once";
        EXPECT_EQ(Foco(), w.txtNumero);
        EXPECT_EQ(w.txtNumero->text(), "7 €");
        EXPECT_EQ(w.txtConcepto->text(), "Compra de sellos");
        EXPECT_EQ(w.txtImporte->text(), "12.50") << "shown as an amount once left";
        EXPECT_TRUE(w.Option1[1]->isChecked());
        EXPECT_EQ(w.cmbBanco->currentText(), "Caja");
        EXPECT_EQ(w.ID_Movimiento(), -1);

        // The number mended, the movement goes in as typed (F6 from the date box).
        w.txtNumero->selectAll();
        Teclea(propuesto);
        Pulsa(Qt::Key_Return);
        ASSERT_EQ(Foco(), w.txtFecha);
        Pulsa(Qt::Key_F6);
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(ano)));
        const QVariantList fila = {d.Scalar("SELECT Cantidad FROM Movimientos WHERE Concepto = 'Compra de sellos'"),
                                   d.Scalar("SELECT Entrada FROM Movimientos WHERE Concepto = 'Compra de sellos'")};
        ASSERT_TRUE(d.Execute("DELETE FROM Movimientos WHERE Concepto = 'Compra de sellos'"));
        d.Close();
        EXPECT_DOUBLE_EQ(fila[0].toDouble(), 12.5);
        EXPECT_EQ(fila[1].toInt(), 1);
        w.Close();
    }
}

// The number box as a lookup: a stored number shows that movement; on a new
// movement an unknown number, or a blank box, gives back the proposed
// number and keeps what was typed; a stored movement shown and a bad number
// keeps the stored movement on screen.
TEST_F(MovimientoTeclas, TheNumberBoxLooksUpAndGivesBackTheProposedNumber) {
    FrmMovimientos& w = AbreDesdeElMenu();
    const QString propuesto = w.txtNumero->text();
    Teclea("Cambio para la caja");
    for (const char* numero : {"99", ""}) {
        SCOPED_TRACE(numero);
        Pulsa(Qt::Key_N, Qt::AltModifier);
        w.txtNumero->selectAll();
        if (*numero) Teclea(numero);
        else Pulsa(Qt::Key_Delete);
        Pulsa(Qt::Key_Tab);
        EXPECT_EQ(w.txtNumero->text(), propuesto);
        EXPECT_EQ(w.txtConcepto->text(), "Cambio para la caja");
        EXPECT_EQ(w.ID_Movimiento(), -1);
    }
    Pulsa(Qt::Key_N, Qt::AltModifier);
    w.txtNumero->selectAll();
    Teclea("7");
    Pulsa(Qt::Key_Return);
    EXPECT_EQ(w.ID_Movimiento(), 3);
    EXPECT_EQ(w.txtConcepto->text(), "Ingreso en el banco");
    // A stored movement keeps its boxes too when its number box is refused.
    Pulsa(Qt::Key_N, Qt::AltModifier);
    w.txtNumero->selectAll();
    Teclea("7a");
    ui::Dialogs::ClearShown();
    Pulsa(Qt::Key_Tab);
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El número de movimiento no es válido.");
    EXPECT_EQ(w.ID_Movimiento(), 3);
    EXPECT_EQ(w.txtConcepto->text(), "Ingreso en el banco");
    EXPECT_EQ(w.txtImporte->text(), "40.00");
    EXPECT_TRUE(w.Option1[0]->isChecked());
}

}  // namespace
