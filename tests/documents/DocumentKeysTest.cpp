// The document window driven from the keyboard through the main window: the
// main window's menu keys never take a key the document window acts on, and
// typing after Enter replaces what the box held.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Vencimientos.h"
#include "documents/Basico_Documento.h"
#include "settings/MonedaActiva.h"
#include "common/frmYesNoMem.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "catalogue/frmLocArts.h"
#include "documents/frmLCon.h"
#include "documents/frmUniversal.h"
#include "flows/search/frmLoc.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "documents/EditorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

using ui::Dialogs;

namespace {

class DocumentKeysTest : public EditorFixture {
protected:
    DocumentKeysTest() : EditorFixture("Filtro de aceite", 12.5) {}
    void TearDown() override {
        frmLocArts().Close();
        frmLCon().Close();
        EditorFixture::TearDown();
    }
    // Opens a new invoice with F9 from the main window and types the client.
    void NewInvoice() {
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        ASSERT_TRUE(W().IsLoaded());
        ASSERT_EQ(W().Nombre_Form, "Fact");
        C<QComboBox>("cmbClientes")->setFocus();
        Type("Talleres Ruiz");
        Press(Qt::Key_Return);
        ASSERT_TRUE(Has(C("cmbCodigo")));
    }
};

TEST_F(DocumentKeysTest, TypingAfterEnterReplacesWhatTheBoxHeld) {
    NewInvoice();
    // The code's lookup fills one unit and the price; typing replaces them.
    Type("00001");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Has(C("txtUds")));
    EXPECT_EQ(C<QLineEdit>("txtPrecio")->text(), "12.50");
    Type("2");
    EXPECT_EQ(C<QLineEdit>("txtUds")->text(), "2");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Has(C("txtPrecio")));
    Type("11");
    EXPECT_EQ(C<QLineEdit>("txtPrecio")->text(), "11");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_TRUE(Has(C("txtTotal_Linea")));
    EXPECT_EQ(C<QLineEdit>("txtTotal_Linea")->text(), "22.00");
    Press(Qt::Key_Return);
    ui::Grid& g = *W().Grid();
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 3), "2");
    EXPECT_EQ(g.TextMatrix(0, 4), "11.00");
    EXPECT_EQ(g.TextMatrix(0, 6), "22.00");
}

// One reader for typed amounts: the Spanish form with thousands points is
// read whole, and the line shows what is stored.
TEST_F(DocumentKeysTest, AnArticleChosenInTheLocatorWithALongConceptOpensTheLongConceptEditor) {
    const QString largo = QString::fromUtf8("Juego de pastillas de freno delanteras con sensor de desgaste");
    ASSERT_GT(largo.size(), 50);
    Ventas(QStringLiteral("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, ImpVenta) VALUES (2, '00002', '%1', 40, '21')")
               .arg(largo));
    NewInvoice();
    Dialogs::QueueAnswer(ui::vbNo);   // no vehicle for sale: the article locator
    QTest::mouseClick(C<QPushButton>("Command5"), Qt::LeftButton);
    ASSERT_TRUE(frmLocArts().IsLoaded());
    ui::Grid* g = frmLocArts().Ctl<ui::Grid>("Grid");
    ASSERT_NE(g, nullptr);
    int fila = -1;
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(r, c) == "00002") fila = r;
    ASSERT_GT(fila, 0);
    g->SetRow(fila);
    QString recibido;
    Dialogs::QueueModal([&recibido](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Concepto Largo");
        recibido = f.Ctl<QPlainTextEdit>("Text1") ? f.Ctl<QPlainTextEdit>("Text1")->toPlainText() : "?";
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmLocArts().Acepta_Articulo();
    EXPECT_TRUE(Dialogs::ScriptConsumed()) << "the long-concept editor opened";
    EXPECT_EQ(recibido, largo);
    EXPECT_EQ(C<QComboBox>("cmbConcepto")->currentText(), largo);
    EXPECT_EQ(C<QLineEdit>("txtPrecio")->text(), "40.00");
}

TEST_F(DocumentKeysTest, TypedAmountsInTheSpanishFormAndAmountsTooBigToStore) {
    NewInvoice();
    Type("00001");
    Press(Qt::Key_Return);
    Type("1.234,5");
    EXPECT_EQ(C<QLineEdit>("txtUds")->text(), "1.234,5");
    Press(Qt::Key_Return);
    Type("2,5");
    EXPECT_EQ(C<QLineEdit>("txtPrecio")->text(), "2.5") << "a lone comma is the decimal point";
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    EXPECT_EQ(C<QLineEdit>("txtTotal_Linea")->text(), "3086.25");
    Press(Qt::Key_Return);
    ui::Grid& g = *W().Grid();
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 3), "1234.5");
    EXPECT_EQ(g.TextMatrix(0, 4), "2.50");
    EXPECT_EQ(g.TextMatrix(0, 6), "3086.25");

    // Units no column can hold to the cent are refused where they are typed.
    Dialogs::ClearShown();
    Type("00001");
    Press(Qt::Key_Return);
    Type("1e308");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    EXPECT_EQ(g.Rows(), 2) << "no line entered";
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("Las unidades o el importe de la línea son demasiado grandes"))
        << Dialogs::LastPrompt().toStdString();
    Press(Qt::Key_F6);
    EXPECT_EQ(Ano("SELECT Cantidad FROM DetFact").toDouble(), 1234.5);
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    EXPECT_EQ(ventas.Scalar("SELECT Existencias FROM Arts WHERE CBarras = '00001'").toDouble(), 10 - 1234.5);
    ventas.Close();
}

TEST_F(DocumentKeysTest, F6InTheEditorFinishesTheInvoiceInsteadOfOpeningARepairOrder) {
    NewInvoice();
    Type("00001");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_EQ(W().Grid()->Rows(), 2);

    Press(Qt::Key_F6);
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 1) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM DetFact").toInt(), 1);
    EXPECT_EQ(W().Nombre_Form, "Fact") << "no repair order took the window";
    EXPECT_EQ(MDIPrinc().MdiArea()->subWindowList().size(), 1);
}

TEST_F(DocumentKeysTest, F6RefusesHeaderRatesOutsideZeroToHundredAndStoresNothing) {
    NewInvoice();
    Type("00001");
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
    ASSERT_EQ(W().Grid()->Rows(), 2);
    // Typed into the box as the user does: the box's text replaced.
    auto retype = [](const char* name, const QString& text) {
        auto* box = C<QLineEdit>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        Type(text);
        ASSERT_EQ(box->text(), text);
    };
    const QString iva = "El porcentaje de IVA no es válido: ha de estar entre 0 y 100.";
    const QString rec = "El porcentaje de Rec. Eq. no es válido: ha de estar entre 0 y 100.";
    const QString ret = "El porcentaje de retención no es válido: ha de estar entre 0 y 100.";
    struct Case {
        const char* box;
        const char* typed;
        const char* before;
        QString message;
    };
    const Case cases[] = {
        {"txtPorcIva", "1e308", "21", iva},   // the tax dropped from the total
        {"txtPorcIva", "1e300", "21", iva},   // a total of 1.25e299
        {"txtPorcIva", "-1e308", "21", iva},
        {"txtPorcIva", "1e400", "21", iva},   // beyond any number: read as 0
        {"txtPorcIva", "101", "21", iva},
        {"txtPorcIva", "-21", "21", iva},
        {"txtPorcIva", "iva", "21", iva},
        {"txtPorcRec", "1e308", "0", rec},
        {"txtPorcRec", "150", "0", rec},
        {"txtPorcRet", "99999999999999999999", "0", ret},   // a total of -1.25e19
        {"txtPorcRet", "-15", "0", ret},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        ASSERT_FALSE(C(c.box)->isHidden());
        retype(c.box, c.typed);
        Dialogs::ClearShown();
        Press(Qt::Key_F6);
        ASSERT_EQ(Dialogs::Shown().size(), 1) << "refused before the print question";
        EXPECT_EQ(Dialogs::LastPrompt(), c.message);
        EXPECT_TRUE(Has(C(c.box))) << "the focus on the box";
        EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 0);
        EXPECT_EQ(Ano("SELECT COUNT(*) FROM DetFact").toInt(), 0);
        EXPECT_EQ(W().Grid()->Rows(), 2) << "the document stays on screen";
        EXPECT_FALSE(C("cmdOK")->isHidden());
        retype(c.box, c.before);
    }

    // Ordinary rates save as ever: 12.50 + 21 % + 5.2 % - 15 %.
    retype("txtPorcRec", "5.2");
    retype("txtPorcRet", "15");
    ASSERT_EQ(C<QLineEdit>("txtTotal")->text(), "13.90");
    Press(Qt::Key_F6);
    EXPECT_EQ(Ano("SELECT Iva || '|' || RecEq || '|' || Retencion FROM GralFact").toString(), "21.0|5.2|15.0")
        << Dialogs::LastPrompt().toStdString();
    EXPECT_FLOAT_EQ(float(Ano("SELECT TotalMon1 FROM GralFact").toDouble()), 13.9f);
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM DetFact").toInt(), 1);
}

// A rate typed with a decimal comma is the rate the totals apply and the
// header stores, not its whole part.
TEST_F(DocumentKeysTest, RatesTypedWithADecimalCommaAreTheRatesComputedAndStored) {
    NewInvoice();
    Type("00001");
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
    ASSERT_EQ(W().Grid()->Rows(), 2);
    for (const auto& [name, text] : {std::pair{"txtPorcRec", "5,2"}, std::pair{"txtPorcRet", "15,5"}}) {
        auto* box = C<QLineEdit>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    // 12.50 + 2.63 (21 %) + 0.65 (5.2 %) - 1.94 (15.5 %).
    EXPECT_EQ(C<QLineEdit>("txtImpRec")->text(), "0.65");
    EXPECT_EQ(C<QLineEdit>("txtTotal")->text(), "13.84");
    // An insurer's excess that is no amount is said and nothing is stored.
    auto* franquicia = C<QLineEdit>("txtFranquicia");
    franquicia->setText("abc");
    Dialogs::ClearShown();
    Press(Qt::Key_F6);
    ASSERT_EQ(Dialogs::Shown().size(), 1);
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("La franquicia: \"abc\" no es una cifra válida."))
        << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 0);
    franquicia->clear();
    Press(Qt::Key_F6);
    EXPECT_EQ(Ano("SELECT RecEq || '|' || Retencion FROM GralFact").toString(), "5.2|15.5")
        << Dialogs::LastPrompt().toStdString();
    EXPECT_FLOAT_EQ(float(Ano("SELECT TotalMon1 FROM GralFact").toDouble()), 13.84f);
}

TEST_F(DocumentKeysTest, F6InAModalWindowConfirmsThereAndReachesNoMenu) {
    NewInvoice();
    // The long-concept editor is modal: F6 confirms it and nothing else.
    QString after;
    Dialogs::QueueModal([&after](ui::Form& f) {
        auto* box = f.Ctl<QPlainTextEdit>("Text1");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F6);
        after = W().Nombre_Form;
    });
    C<QComboBox>("cmbConcepto")->setFocus();
    Type(QString(51, 'x'));
    Press(Qt::Key_Return);   // leaving the box opens it with what was typed
    QApplication::processEvents();
    EXPECT_TRUE(Dialogs::ScriptConsumed()) << "the editor opened";
    EXPECT_EQ(after, "Fact");
    EXPECT_EQ(C<QComboBox>("cmbConcepto")->currentText(), QString(51, 'x'));
    EXPECT_EQ(W().Nombre_Form, "Fact");
    EXPECT_EQ(MDIPrinc().MdiArea()->subWindowList().size(), 1);
}

TEST_F(DocumentKeysTest, MenuKeysStillWorkFromTheMainWindow) {
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F6);
    ASSERT_TRUE(W().IsLoaded());
    EXPECT_EQ(W().Nombre_Form, "Reps");
}

// A stored repair order opened by its number: as the focus moves on, by
// Tab and by a click, only the box that has it is yellow ("Cliente" lit by
// the showing stayed yellow beside the next box).
// The number box takes digits alone: anything else typed is said when the
// box is left, the focus goes back to it and no document is looked up for it
// (stored invoice 1 stays where it is); finishing refuses it too; digits open
// the stored document as before.
TEST_F(DocumentKeysTest, ANumberThatIsNoDigitsAloneIsRefusedWithTheFocusBack) {
    NewInvoice();
    Type("00001");
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
    ASSERT_EQ(W().Grid()->Rows(), 2);
    Press(Qt::Key_F6);
    ASSERT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 1) << Dialogs::LastPrompt().toStdString();
    MDIPrinc().MainWindow()->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(W().ID_Actual, -1);
    const QString nuevo = C<QLineEdit>("txtNumero")->text();
    ASSERT_EQ(nuevo, "2");
    C<QComboBox>("cmbClientes")->setFocus();
    Type("Talleres Ruiz");
    auto* numero = C<QLineEdit>("txtNumero");
    for (const char* t : {"7 €", "30 %", "1,5", "1.5", "-3", "1e3", "+1", "1 €"}) {
        SCOPED_TRACE(t);
        numero->setFocus();
        ASSERT_TRUE(Has(numero));
        numero->selectAll();
        // Keys as the keyboard sends them ("€" has no key of its own here).
        for (const QChar c : QString::fromUtf8(t))
            QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        Dialogs::ClearShown();
        Press(Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(Dialogs::LastPrompt(), "El número introducido no es válido.");
        EXPECT_EQ(Dialogs::Shown().size(), 1);
        EXPECT_TRUE(Has(numero));
        EXPECT_EQ(numero->text(), QString::fromUtf8(t));
        EXPECT_EQ(W().ID_Actual, -1) << "no document looked up";
        Dialogs::ClearShown();
        Press(Qt::Key_F6);
        QApplication::processEvents();
        EXPECT_EQ(Dialogs::LastPrompt(), "El número introducido no es válido.");
        EXPECT_TRUE(Has(numero));
    }
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM GralFact").toInt(), 1) << "nothing stored";
    numero->selectAll();
    Type("1");
    Dialogs::ClearShown();
    Press(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(W().ID_Actual, 1) << "digits open the stored invoice";
    EXPECT_EQ(C<QComboBox>("cmbClientes")->currentText(), "Talleres Ruiz");
}

TEST_F(DocumentKeysTest, OnlyTheFocusedBoxIsYellowInAStoredRepairOrder) {
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F6);
    ASSERT_TRUE(W().IsLoaded());
    ASSERT_EQ(W().Nombre_Form, "Reps");
    C<QComboBox>("cmbClientes")->setFocus();
    Type("Talleres Ruiz");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Has(C("cmbCodigo")));
    Type("00001");
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
    ASSERT_EQ(W().Grid()->Rows(), 2);
    Press(Qt::Key_F6);
    ASSERT_EQ(Ano("SELECT COUNT(*) FROM GralReps").toInt(), 1) << Dialogs::LastPrompt().toStdString();
    // The printouts the finished order offers (answered by the script) gone,
    // the main window has the keyboard again.
    MDIPrinc().MainWindow()->activateWindow();
    QApplication::processEvents();

    const auto amarillos = [] {
        QStringList lit;
        for (QWidget* w : W().Widget()->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) &&
                w->palette().color(QPalette::Base) == ui::VbColor(Basico::kColorResalte) &&
                !(qobject_cast<QComboBox*>(w->parentWidget()) &&
                  w->parentWidget()->palette().color(QPalette::Base) == ui::VbColor(Basico::kColorResalte)))
                lit << w->objectName();
        return lit;
    };
    const auto comprueba = [&](const char* paso) {
        const QStringList lit = amarillos();
        ASSERT_LE(lit.size(), 1) << paso << ": " << lit.join(", ").toStdString();
        for (const QString& name : lit) {
            QWidget* box = W().Ctl<QWidget>(name);
            EXPECT_TRUE(Has(box)) << paso << ": " << name.toStdString() << " is yellow without the focus";
        }
    };
    const auto recorre = [&] {
    comprueba("after the showing");
    for (int i = 0; i < 6; ++i) {
        Press(Qt::Key_Tab);
        comprueba("after Tab");
    }
    QTest::mouseClick(C("txtObservaciones"), Qt::LeftButton);
    ASSERT_TRUE(Has(C("txtObservaciones")));
    comprueba("after a click in the remarks");
    C<QComboBox>("cmbClientes")->setFocus();
    comprueba("back in Cliente");
    Press(Qt::Key_Tab);
    comprueba("leaving Cliente with Tab");
    };

    auto* numero = C<QLineEdit>("txtNumero");
    ASSERT_TRUE(numero);
    numero->setFocus();
    ASSERT_TRUE(Has(numero)) << (Focused() ? Focused()->objectName().toStdString() + " in " + Focused()->window()->windowTitle().toStdString() : "none");
    numero->selectAll();
    Type("1");
    Press(Qt::Key_Tab);
    ASSERT_EQ(W().ID_Actual, 1) << "the stored order is shown";
    ASSERT_EQ(C<QComboBox>("cmbClientes")->currentText(), "Talleres Ruiz");

    recorre();

    // From the repair orders' locator, its row opened with Mostrar.
    AbreDeHoyEnElLocalizador("Reps", "Reparaciones", "Localización de Reparaciones");
    ASSERT_EQ(W().ID_Actual, 1);
    QApplication::processEvents();
    recorre();
    frmLoc().Close();
}

}  // namespace
