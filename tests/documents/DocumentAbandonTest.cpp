// A document typed and not stored is never dropped without a question when
// another document is opened over it (a menu key, a menu item, a tile or F6
// in another window) nor when Esc, "Salir", the close box or the end of the
// program would close it. Sí goes on, No (preselected) leaves the document
// as it was.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/BoxKeys.h"
#include "support/OtroPuesto.h"
#include "support/TestEnv.h"
#include "documents/EditorFixture.h"
#include "flows/search/frmLoc.h"
#include "workshop/frmInsObra.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using ui::Dialogs;

namespace {

const QString kPregunta = QStringLiteral("El documento en pantalla no se ha grabado. ¿Desea abandonarlo?");

class DocumentAbandonTest : public EditorFixture {
protected:
    DocumentAbandonTest() : EditorFixture("Filtro", 10) {}
    static int Questions() {
        int n = 0;
        for (const ui::ShownMessage& m : Dialogs::Shown()) n += m.prompt == kPregunta;
        return n;
    }
    // A new invoice from its key, with a client and one line typed, not stored.
    void TypedInvoice() {
        Activa();
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        ASSERT_TRUE(W().IsLoaded());
        ASSERT_EQ(W().Nombre_Form, "Fact");
        C<QComboBox>("cmbClientes")->setFocus();
        Type("Talleres Ruiz");
        Press(Qt::Key_Return);
        Type("00001");
        for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
        ASSERT_EQ(W().Grid()->Rows(), 2);
        ASSERT_EQ(C<QLineEdit>("txtTotal")->text(), "12.10");
        Dialogs::ClearShown();
    }
    // A line of the article `code` typed in the entry row and entered.
    static void TypeLine(const QString& code) {
        Activa();
        W().SetFocus();
        C<QComboBox>("cmbCodigo")->setFocus();
        Type(code);
        for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
    }
    // Labour lines typed in the labour window, which F6 accepts.
    static void TypeLabour(const QStringList& names) {
        Dialogs::QueueModal([names](ui::Form& f) {
            for (const QString& name : names) {
                f.Ctl<QComboBox>("cmbNombre")->setFocus();
                QTest::keyClicks(QApplication::focusWidget(), name);
                for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::keyClicks(QApplication::focusWidget(), "30");
                for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        });
        C<QPushButton>("Command3")->click();
        QApplication::processEvents();
    }
    static long Year(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(QDate::currentDate().year())));
        const long n = base.Scalar(sql).toLongLong();
        base.Close();
        return n;
    }
    // A repair order stored with one line, shown again as the locator shows it.
    void StoredOrder() {
        Activa();
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F6);   // a new repair order
        ASSERT_EQ(W().Nombre_Form, "Reps");
        C<QComboBox>("cmbClientes")->setFocus();
        Type("Talleres Ruiz");
        Press(Qt::Key_Return);
        TypeLine("00001");
        ASSERT_EQ(W().Grid()->Rows(), 2);
        const long number = C<QLineEdit>("txtNumero")->text().toLong();
        W().boImpreso = true;
        const long before = Year("SELECT COUNT(*) FROM DetReps");
        Press(Qt::Key_F6);
        ASSERT_EQ(Year("SELECT COUNT(*) FROM DetReps"), before + 1) << Dialogs::LastPrompt().toStdString();
        ASSERT_TRUE(W().Abre_Documento("Reps", 1, "Orden de reparación", QDate::currentDate().year(), "", number));
        ASSERT_EQ(W().Grid()->Rows(), 2);
        W().SetFocus();
        C<QComboBox>("cmbCodigo")->setFocus();
        Dialogs::ClearShown();
    }
    static bool Menu(const char* name) {
        QAction* item = MDIPrinc().MainWindow()->findChild<QAction*>(QLatin1String(name));
        if (!item || !item->isEnabled()) return false;
        item->trigger();
        QApplication::processEvents();
        return true;
    }
};

struct Abridor {
    const char* what;
    std::function<void()> open;
    const char* kind;   // the kind it opens
};

QList<Abridor> Abridores() {
    auto key = [](Qt::Key k) {
        return [k] {
            // Where the clerk is: a box of the invoice.
            QWidget* w = QApplication::focusWidget();
            QTest::keyClick(w ? w : MDIPrinc().MainWindow(), k);
        };
    };
    auto menu = [](const char* name) {
        return [name] {
            QAction* item = MDIPrinc().MainWindow()->findChild<QAction*>(QLatin1String(name));
            ASSERT_NE(item, nullptr) << name;
            item->trigger();
            QApplication::processEvents();
        };
    };
    return {
        {"F8", key(Qt::Key_F8), "Ticket"},
        {"F9", key(Qt::Key_F9), "Fact"},
        {"F11", key(Qt::Key_F11), "Pres"},
        {"F12", key(Qt::Key_F12), "Alb"},
        {"mnuReps", menu("mnuReps"), "Reps"},
        {"mnuPresups", menu("mnuPresups"), "Pres"},
        {"mnuAlbs", menu("mnuAlbs"), "Alb"},
        {"mnuTickets", menu("mnuTickets"), "Ticket"},
        {"mnuFac", menu("mnuFac"), "Fact"},
        {"mnuPeds", menu("mnuPeds"), "Peds"},
        {"mnuAlbsCompra", menu("mnuAlbsCompra"), "ACompra"},
        {"mnuControlAbars", menu("mnuControlAbars"), "Compras"},
        {"the side panel's delivery-note tile",
         [] {
             auto* tile = MDIPrinc().Picture2()->findChild<QLabel*>(QStringLiteral("pctMenuP_4"));
             ASSERT_NE(tile, nullptr);
             QTest::mouseClick(tile, Qt::LeftButton);
             QApplication::processEvents();
         },
         "Alb"},
        {"F6 in a window that leaves F6 to the main window",
         [] {
             // The main window's own F6: a new repair order.
             QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F6);
         },
         "Reps"},
    };
}

TEST_F(DocumentAbandonTest, OpeningAnotherDocumentOverATypedOneAsksFirst) {
    for (const Abridor& a : Abridores()) {
        for (const int answer : {int(ui::vbNo), int(ui::vbYes)}) {
            SCOPED_TRACE(std::string(a.what) + (answer == ui::vbYes ? ": Sí" : ": No"));
            W().Close();
            Activa();
            TypedInvoice();
            const QString number = C<QLineEdit>("txtNumero")->text();
            Dialogs::QueueAnswer(answer);
            a.open();
            ASSERT_EQ(Questions(), 1) << Dialogs::LastPrompt().toStdString();
            ASSERT_TRUE(W().IsLoaded());
            if (answer == ui::vbNo) {
                EXPECT_EQ(W().Nombre_Form, "Fact");
                EXPECT_EQ(W().Grid()->Rows(), 2) << "the line stays";
                EXPECT_EQ(W().Grid()->TextMatrix(0, 1), "00001");
                EXPECT_EQ(C<QComboBox>("cmbClientes")->currentText(), "Talleres Ruiz");
                EXPECT_EQ(C<QLineEdit>("txtTotal")->text(), "12.10");
                EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), number);
                EXPECT_EQ(MDIPrinc().MdiArea()->subWindowList().size(), 1);
            } else {
                EXPECT_EQ(W().Nombre_Form, QString::fromLatin1(a.kind));
                EXPECT_EQ(W().Grid()->Rows(), 1) << "a new, empty document";
            }
        }
    }
}

TEST_F(DocumentAbandonTest, NoQuestionWithoutChangesNorWhenTheClerkLeaves) {
    // A new document untouched, one just stored, and one shown again.
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
    ASSERT_TRUE(W().IsLoaded());
    QTest::keyClick(C("cmbCodigo"), Qt::Key_F12);
    EXPECT_EQ(W().Nombre_Form, "Alb");
    EXPECT_EQ(Questions(), 0);

    W().Close();
    TypedInvoice();
    W().boImpreso = true;   // no offer to print first
    Press(Qt::Key_F6);      // stored, and a new invoice follows
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(QDate::currentDate().year())));
    EXPECT_EQ(base.Scalar("SELECT COUNT(*) FROM DetFact").toInt(), 1) << Dialogs::LastPrompt().toStdString();
    base.Close();
    ASSERT_EQ(W().Nombre_Form, "Fact");
    W().SetFocus();
    QTest::keyClick(Focused(), Qt::Key_F8);
    EXPECT_EQ(W().Nombre_Form, "Ticket");
    EXPECT_EQ(Questions(), 0);

    // A changed party alone is a change too; typed back as it was, it is none.
    Activa();
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
    auto* partido = C<QComboBox>("cmbClientes");
    partido->setEditText("Otro");
    Dialogs::QueueAnswer(ui::vbNo);
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F11);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(W().Nombre_Form, "Fact");
    partido->setEditText("");
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F11);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(W().Nombre_Form, "Pres");
}


// A stored document gone through as the clerk looks at it, clicking into its
// boxes, or its labour window opened and cancelled, holds no change: opening
// another document asks nothing. A real change after that still asks.
TEST_F(DocumentAbandonTest, AStoredDocumentLookedThroughAsksNothing) {
    Ventas("UPDATE Clientes SET [Datos Bancarios] = 'Transferencia', CCC = '12345678901234567890', "
           "Banco = 'Caja Sur' WHERE Nombre = 'Talleres Ruiz'");
    TypedInvoice();
    // Two equal labour lines, as a document may store them.
    Basico::Lineas_Obra = {Basico::Linea_Obra{}, {"Cambio de aceite", "Ana", 1, 30, 0, 30, "21"},
                           {"Cambio de aceite", "Ana", 0.5, 30, 0, 15, "21"}};
    Basico::Num_Lineas_Obra = 2;
    // The payment typed apart from the client's own, as stored documents may hold.
    C<QComboBox>("txtFPago")->setEditText("Contado");
    C<QLineEdit>("txtCCC")->setText("");
    C<QLineEdit>("txtObservaciones")->setText("Revisar frenos");
    W().boImpreso = true;
    Press(Qt::Key_F6);
    ASSERT_EQ(W().Nombre_Form, "Fact");
    const QString siguiente = C<QLineEdit>("txtNumero")->text();

    struct Mirada { const char* what; std::function<void()> act; };
    const Mirada miradas[] = {
        {"clicking into every box of the window",
         [] {
             for (QWidget* w : W().Widget()->findChildren<QWidget*>()) {
                 if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus)) continue;
                 if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
                 if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
                 if (w->objectName() == "txtNumero") continue;   // a number typed there shows another document
                 const QString antes = Focused() ? Focused()->objectName() : QString();
                 QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
                 EXPECT_FALSE(W().Documento_Sin_Grabar())
                     << "from " << antes.toStdString() << " into " << w->objectName().toStdString();
             }
             QTest::mouseClick(C("cmbCodigo"), Qt::LeftButton, {}, QPoint(4, 8));
         }},
        {"the labour window opened and cancelled",
         [] {
             Dialogs::QueueModal([](ui::Form& f) { f.Close(); });
             C<QPushButton>("Command3")->click();
             QApplication::processEvents();
         }},
    };
    for (const Mirada& m : miradas) {
        SCOPED_TRACE(m.what);
        // The stored invoice, shown again with the previous-number button.
        W().SetFocus();
        C<QPushButton>("Picture4")->click();
        QApplication::processEvents();
        ASSERT_EQ(C<QLineEdit>("txtNumero")->text().toInt(), siguiente.toInt() - 1);
        ASSERT_EQ(W().Grid()->Rows(), 2);
        ASSERT_EQ(C<QComboBox>("txtFPago")->currentText(), "Contado");
        Dialogs::ClearShown();
        m.act();
        Activa();
        W().SetFocus();
        QTest::keyClick(Focused(), Qt::Key_F12);
        EXPECT_EQ(Questions(), 0) << Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(W().Nombre_Form, "Alb");
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        ASSERT_EQ(W().Nombre_Form, "Fact");
    }

    // Changed for real, the same document asks.
    Activa();
    W().SetFocus();
    C<QPushButton>("Picture4")->click();
    QApplication::processEvents();
    Dialogs::ClearShown();
    C<QLineEdit>("txtObservaciones")->setFocus();
    Press(Qt::Key_End);   // entering the box selects its text
    Type(" y ruedas");
    ASSERT_EQ(C<QLineEdit>("txtObservaciones")->text(), "Revisar frenos y ruedas");
    Dialogs::QueueAnswer(ui::vbNo);
    QTest::keyClick(Focused(), Qt::Key_F12);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(W().Nombre_Form, "Fact");
}

// The ways the clerk closes the document window.
struct Cierre {
    const char* what;
    std::function<void()> close;
};

QList<Cierre> Cierres() {
    return {
        {"Esc", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Salir", [] {
             QTest::mouseClick(frmUniversal().Ctl<QPushButton>("Command7"), Qt::LeftButton);
             QApplication::processEvents();
         }},
        {"the close box", [] {
             frmUniversal().Frame()->close();
             QApplication::processEvents();
         }},
    };
}

// A document unchanged since it was opened or stored, or a new one without
// lines or labour, closes at once, whichever way.
TEST_F(DocumentAbandonTest, AnUnchangedDocumentClosesAtOnce) {
    for (const Cierre& c : Cierres()) {
        SCOPED_TRACE(c.what);
        W().Close();
        StoredOrder();
        c.close();
        EXPECT_FALSE(W().IsLoaded()) << "the stored order as shown";

        Activa();
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        TypeLine("00001");
        W().boImpreso = true;
        Press(Qt::Key_F6);   // stored: a new invoice follows
        ASSERT_TRUE(W().IsLoaded());
        C<QComboBox>("cmbClientes")->setEditText("Talleres Ruiz");   // a party alone is no line
        c.close();
        EXPECT_FALSE(W().IsLoaded()) << "a new invoice without lines";
        EXPECT_EQ(Questions(), 0) << Dialogs::LastPrompt().toStdString();
    }
}

// Closing the program asks about the document first; No keeps the program
// and the document, and its own question is not asked.
TEST_F(DocumentAbandonTest, ClosingTheProgramAsksAboutTheDocument) {
    TypedInvoice();
    MDIPrinc().MainWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(Dialogs::Shown().size(), 1) << Dialogs::LastPrompt().toStdString();
    EXPECT_TRUE(MDIPrinc().MainWindow()->isVisible());
    ASSERT_TRUE(W().IsLoaded());
    EXPECT_EQ(W().Grid()->Rows(), 2);
}

// Two labour lines and two more parts typed into a stored order, or one line
// into a new order: each way of closing asks first. No keeps the lines and
// the focus where it was; Sí closes, and the stored order stays as stored.
TEST_F(DocumentAbandonTest, ClosingAnEditedDocumentAsksFirstAndNoKeepsIt) {
    Ventas("INSERT INTO Arts (CInt, CBarras, Concepto, PVPMon1, ImpVenta, Existencias) "
           "VALUES (2, '00002', 'Pastillas', 40, '21', 10), (3, '00003', 'Disco', 60, '21', 10)");
    struct Documento {
        const char* what;
        std::function<void()> make;
        int rows;     // grid rows once typed
        long labour;  // labour lines once typed
    };
    const Documento documentos[] = {
        {"a stored order with labour and parts typed",
         [this] {
             StoredOrder();
             TypeLabour({"Cambio de pastillas", "Rectificado de discos"});
             TypeLine("00002");
             TypeLine("00003");
         },
         4, 2},
        {"a new order with one line",
         [] {
             Activa();
             QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F6);
             TypeLine("00002");
         },
         2, 0},
    };
    for (const Documento& d : documentos) {
        for (const Cierre& c : Cierres()) {
            SCOPED_TRACE(std::string(d.what) + ", " + c.what);
            W().Close();
            Basico::Vacia_Lineas_Obra();
            d.make();
            ASSERT_TRUE(W().IsLoaded());
            ASSERT_EQ(W().Grid()->Rows(), d.rows);
            ASSERT_EQ(Basico::Num_Lineas_Obra, d.labour);
            QWidget* focus = Focused();
            ASSERT_TRUE(focus && W().Widget()->isAncestorOf(focus));
            Dialogs::ClearShown();

            c.close();   // no answer given: the preselected No
            ASSERT_EQ(Questions(), 1) << Dialogs::LastPrompt().toStdString();
            EXPECT_TRUE(Dialogs::Shown().last().style & ui::vbDefaultButton2) << "No is preselected";
            ASSERT_TRUE(W().IsLoaded());
            EXPECT_EQ(W().Grid()->Rows(), d.rows);
            EXPECT_EQ(Basico::Num_Lineas_Obra, d.labour);
            EXPECT_EQ(Focused(), focus);
            // Typing goes on where it was.
            TypeLine("00001");
            EXPECT_EQ(W().Grid()->Rows(), d.rows + 1);

            Dialogs::QueueAnswer(ui::vbYes);
            c.close();
            EXPECT_EQ(Questions(), 2);
            EXPECT_FALSE(W().IsLoaded());
            EXPECT_TRUE(Dialogs::ScriptConsumed());
        }
    }
    // The orders stored, one for each way of closing, as they were stored:
    // nothing typed afterwards went in.
    EXPECT_EQ(Year("SELECT COUNT(*) FROM GralReps"), 3);
    EXPECT_EQ(Year("SELECT COUNT(*) FROM DetReps"), 3);
    EXPECT_EQ(Year("SELECT COUNT(*) FROM ObraReps"), 0);
}


// The question shown for real and answered with keys: Esc on it answers No
// and its release closes nothing (one press acts once); Enter takes the
// preselected No. The document and its focus stay.
TEST_F(DocumentAbandonTest, KeysOnTheRealQuestionKeepTheDocument) {
    TypedInvoice();
    QWidget* focus = Focused();
    ASSERT_TRUE(focus && W().Widget()->isAncestorOf(focus));
    BoxKeys::ResetLoops();
    Dialogs::SetRealBoxes(true);
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "Enter");
        BoxKeys::Press({key}, focus);
        QTest::keyClick(focus, Qt::Key_Escape);   // Esc in the invoice
        QApplication::processEvents();
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_EQ(BoxKeys::LastText(), kPregunta);
        ASSERT_TRUE(W().IsLoaded()) << "the key on the question closed the invoice too";
        EXPECT_EQ(W().Grid()->Rows(), 2);
        // The box in front gone, the main window's focus is where it was
        // (its coming back to the front is the desktop's, see the shell's
        // desktop tests).
        EXPECT_EQ(focus->window()->focusWidget(), focus);
        Activa();
    }
    Dialogs::SetRealBoxes(false);
    EXPECT_EQ(Questions(), 2);
}

// Two workstations: the invoice on screen shows 4, and the other one stores
// its own invoice 4 meanwhile. Saving stores this one under 5 and says so
// with 5 on screen; the other's invoice stays as it was.
TEST_F(DocumentAbandonTest, ADocumentStoredUnderAnotherNumberSaysSo) {
    Ventas("DELETE FROM Contadores WHERE Nombre_Form = 'Fact'");
    Ventas("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Fact', '', 3)");
    TypedInvoice();
    ASSERT_EQ(C<QLineEdit>("txtNumero")->text(), "4");
    {
        OtroPuesto otro(Basico::Ruta_Fichero(yearly::FileName(QDate::currentDate().year())));
        ASSERT_TRUE(otro.Escribe("INSERT INTO GralFact (Numero, Serie, Cliente) VALUES (4, '', 'Del otro puesto')"));
        otro.ConfirmaEn(300);   // while this one waits for the lock
        // What the screen shows the moment the notice comes up.
        struct AlAviso : QObject {
            std::function<void()> mira;
            bool eventFilter(QObject* o, QEvent* ev) override {
                if (ev->type() == QEvent::Show && qobject_cast<QMessageBox*>(o)) mira();
                return false;
            }
        } alAviso;
        QString enPantalla;
        alAviso.mira = [&] {
            if (enPantalla.isEmpty()) enPantalla = C<QLineEdit>("txtNumero")->text();
        };
        qApp->installEventFilter(&alAviso);
        BoxKeys::ResetLoops();
        Dialogs::SetRealBoxes(true);
        BoxKeys::Press({Qt::Key_Return}, Focused());
        W().boImpreso = true;
        Press(Qt::Key_F6);
        Dialogs::SetRealBoxes(false);
        qApp->removeEventFilter(&alAviso);
        ASSERT_TRUE(otro.Confirmado());
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_EQ(BoxKeys::LastText(),
                  "El número 4 ya estaba ocupado. El documento se ha grabado con el número 5.");
        EXPECT_EQ(enPantalla, "5") << "the screen shows the number stored";
    }
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(QDate::currentDate().year())));
    EXPECT_EQ(base.Scalar("SELECT Cliente FROM GralFact WHERE Numero = 4").toString(), "Del otro puesto");
    EXPECT_EQ(base.Scalar("SELECT Cliente FROM GralFact WHERE Numero = 5").toString(), "Talleres Ruiz");
    EXPECT_EQ(base.Scalar("SELECT COUNT(*) FROM DetFact WHERE Numero = 5").toInt(), 1);
    base.Close();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    EXPECT_EQ(ventas.Scalar("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact'").toInt(), 5);
    ventas.Close();
    EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), "6") << "the next invoice follows";

    // Stored under the number shown: no notice.
    Dialogs::ClearShown();
    TypedInvoice();
    W().boImpreso = true;
    Press(Qt::Key_F6);
    EXPECT_TRUE(Dialogs::Shown().isEmpty()) << Dialogs::LastPrompt().toStdString();
}


// Two stored invoices (1 and 2, one line each), invoice 2 made from delivery
// note 1, and a second series "B": the documents the ways below replace the
// typed one with.
class ReplacingTest : public DocumentAbandonTest {
protected:
    void SetUp() override {
        DocumentAbandonTest::SetUp();
        Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1), ('B', 0, 1)");
        Ventas("DELETE FROM Contadores WHERE Nombre_Form IN ('Fact', 'Alb')");
        Ventas("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES ('Fact', '', 2), ('Alb', '', 1)");
        const QDate hoy = QDate::currentDate();
        for (const char* tipo : {"Fact", "Alb"}) {
            const QString t = QString::fromLatin1(tipo);
            const QList<long> numeros = t == "Fact" ? QList<long>{1, 2} : QList<long>{1};
            for (long n : numeros) {
                Anual(QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, Pago, Envio) "
                                     "VALUES (?, '', ?, 'Talleres Ruiz', 12.1, '0', ?)").arg(t),
                      {qint64(n), hoy, t == "Alb" ? QVariant("Fact2") : QVariant()});
                Anual(QStringLiteral("INSERT INTO Det%1 (Numero, Serie, iOrden, CBarras, Concepto, Cantidad, PVPMon1, "
                                     "TotalMon1, Dto, Tasa) VALUES (?, '', 0, '00001', 'Filtro', '1', 10, 10, '0', 21)")
                          .arg(t),
                      {qint64(n)});
            }
        }
    }
    void Anual(const QString& sql, const QVariantList& p) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year_)));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // A new invoice (number 3) with one line typed, the focus in the code box.
    static void NewInvoiceWithALine() {
        Activa();
        QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
        ASSERT_EQ(C<QLineEdit>("txtNumero")->text(), "3");
        TypeLine("00001");
        ASSERT_EQ(W().Grid()->Rows(), 2);
    }
    // A stored invoice shown as the locator shows it, with a second line typed.
    static void StoredInvoiceWithALineMore(long numero) {
        Activa();
        ASSERT_TRUE(W().Abre_Documento("Fact", 1, "Facturas", QDate::currentDate().year(), "", numero));
        ASSERT_EQ(W().Grid()->Rows(), 2);
        TypeLine("00001");
        ASSERT_EQ(W().Grid()->Rows(), 3);
    }
    // A number typed into the number box, left with `salida`.
    static void TypeNumber(const QString& numero, const std::function<void()>& salida) {
        auto* caja = C<QLineEdit>("txtNumero");
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->selectAll();
        Type(numero);
        salida();
        QApplication::processEvents();   // the question comes once the focus has settled
    }
};

struct Sustitucion {
    const char* what;
    std::function<void()> make;      // the document with typed work
    std::function<void()> replace;   // the clerk's way of showing another one
    const char* kind;                // shown after Sí ...
    long shown;                      // ... with this ID_Actual (-1 a new document)
    int rows;                        // ... and these grid rows
    const char* focusAfterNo;        // where No leaves the focus; null: where it was
};

// Every way that shows another document in the editor over one holding typed
// work asks first. No keeps the document, its lines, its number and its
// focus; Sí shows the other document.
TEST_F(ReplacingTest, EveryWayThatShowsAnotherDocumentAsksFirst) {
    auto click = [](const char* name) {
        return [name] {
            QTest::mouseClick(C<QPushButton>(name), Qt::LeftButton);
            QApplication::processEvents();
        };
    };
    const Sustitucion formas[] = {
        {"\"<\" on a new invoice", [] { NewInvoiceWithALine(); }, click("Picture4"), "Fact", 2, 2, nullptr},
        {"\">\" on a stored invoice", [] { StoredInvoiceWithALineMore(1); }, click("Picture5"), "Fact", 2, 2, nullptr},
        {"a number typed and Enter", [] { NewInvoiceWithALine(); },
         [] { TypeNumber("1", [] { Press(Qt::Key_Return); }); }, "Fact", 1, 2, "txtNumero"},
        {"a number typed and Tab", [] { NewInvoiceWithALine(); },
         [] { TypeNumber("2", [] { Press(Qt::Key_Tab); }); }, "Fact", 2, 2, "txtNumero"},
        {"a number typed and a click into another box", [] { NewInvoiceWithALine(); },
         [] {
             TypeNumber("1", [] {
                 auto* obs = C<QLineEdit>("txtObservaciones");
                 QTest::mouseClick(obs, Qt::LeftButton, {}, QPoint(4, obs->height() / 2));
             });
         },
         "Fact", 1, 2, "txtNumero"},
        {"a number not stored typed into a stored invoice", [] { StoredInvoiceWithALineMore(2); },
         [] { TypeNumber("9", [] { Press(Qt::Key_Return); }); }, "Fact", -1, 1, "txtNumero"},
        {"another series chosen with the keys", [] { NewInvoiceWithALine(); },
         [] {
             auto* serie = C<QComboBox>("cmbSerie");
             ASSERT_TRUE(serie->isVisible());
             serie->setFocus();
             Press(Qt::Key_Down);
             QApplication::processEvents();
         },
         "Fact", -1, 1, "cmbSerie"},
        {"the locator's Abrir", [] { NewInvoiceWithALine(); },
         [] {
             AbreDeHoyEnElLocalizador("Fact", "Facturas", "Localización de Facturas");
             QApplication::processEvents();
             frmLoc().Close();
             Activa();
         },
         "Fact", 2, 2, nullptr},
        {"the origin's link button", [] { StoredInvoiceWithALineMore(2); },
         [] {
             auto* origen = C<QPushButton>("cmdOrigen");
             ASSERT_TRUE(origen->isVisible());
             ASSERT_EQ(origen->text(), "Origen: Alb.1");
             QTest::mouseClick(origen, Qt::LeftButton);
             QApplication::processEvents();
         },
         "Alb", 1, 2, nullptr},
    };
    for (const Sustitucion& f : formas) {
        for (const int answer : {int(ui::vbNo), int(ui::vbYes)}) {
            SCOPED_TRACE(std::string(f.what) + (answer == ui::vbYes ? ": Sí" : ": No"));
            W().Close();
            Basico::Vacia_Lineas_Obra();
            f.make();
            ASSERT_TRUE(W().IsLoaded());
            const QString number = C<QLineEdit>("txtNumero")->text();
            const long id = W().ID_Actual;
            const int rows = W().Grid()->Rows();
            QWidget* focus = f.focusAfterNo ? C(f.focusAfterNo) : Focused();
            ASSERT_TRUE(focus && W().Widget()->isAncestorOf(focus));
            Dialogs::ClearShown();
            Dialogs::QueueAnswer(answer);
            f.replace();
            ASSERT_EQ(Questions(), 1) << Dialogs::LastPrompt().toStdString();
            EXPECT_TRUE(Dialogs::Shown().last().style & ui::vbDefaultButton2) << "No is preselected";
            EXPECT_TRUE(Dialogs::ScriptConsumed());
            ASSERT_TRUE(W().IsLoaded());
            if (answer == ui::vbNo) {
                EXPECT_EQ(W().Nombre_Form, "Fact");
                EXPECT_EQ(W().ID_Actual, id);
                EXPECT_EQ(W().Grid()->Rows(), rows) << "the typed line stays";
                EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), number);
                EXPECT_EQ(C<QComboBox>("cmbSerie")->currentText(), "");
                EXPECT_EQ(Focused(), focus);
                // Typing goes on in the same document, and asks again.
                TypeLine("00001");
                EXPECT_EQ(W().Grid()->Rows(), rows + 1);
                Dialogs::QueueAnswer(ui::vbNo);
                QTest::keyClick(Focused(), Qt::Key_Escape);
                EXPECT_EQ(Questions(), 2);
                EXPECT_TRUE(W().IsLoaded());
            } else {
                EXPECT_EQ(W().Nombre_Form, QString::fromLatin1(f.kind));
                EXPECT_EQ(W().ID_Actual, f.shown);
                EXPECT_EQ(W().Grid()->Rows(), f.rows);
                if (f.shown > 0) EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), QString::number(f.shown));
                EXPECT_FALSE(W().Documento_Sin_Grabar()) << "the document shown is as stored";
            }
        }
    }
    // Nothing typed went into the stored invoices.
    EXPECT_EQ(Year("SELECT COUNT(*) FROM DetFact"), 2);
}

// Without typed work the arrows and the number box show the other document
// at once; a new document holding a party alone is no work lost, as for Esc.
TEST_F(ReplacingTest, TheArrowsAndTheNumberBoxWithoutTypedWorkAskNothing) {
    Activa();
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
    ASSERT_EQ(C<QLineEdit>("txtNumero")->text(), "3");
    C<QComboBox>("cmbClientes")->setFocus();
    Type("Talleres Ruiz");
    QTest::mouseClick(C<QPushButton>("Picture4"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(W().ID_Actual, 2);
    TypeNumber("1", [] { Press(Qt::Key_Return); });
    EXPECT_EQ(W().ID_Actual, 1);
    QTest::mouseClick(C<QPushButton>("Picture5"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(W().ID_Actual, 2);
    EXPECT_EQ(Questions(), 0) << Dialogs::LastPrompt().toStdString();
}

// The question shown for real and answered by its preselected No with Enter:
// after "<" and after a number typed and Tab the invoice and its focus stay,
// and the key that answered reaches nothing else.
TEST_F(ReplacingTest, EnterOnTheRealQuestionKeepsTheDocument) {
    struct Caso {
        const char* what;
        std::function<void()> replace;
        bool inNumberBox;
    };
    const Caso casos[] = {
        {"\"<\"",
         [] {
             QTest::mouseClick(C<QPushButton>("Picture4"), Qt::LeftButton);
             QApplication::processEvents();
         },
         false},
        {"a number and Tab", [] { TypeNumber("1", [] { Press(Qt::Key_Tab); }); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        W().Close();
        NewInvoiceWithALine();
        QWidget* focus = c.inNumberBox ? C<QLineEdit>("txtNumero") : Focused();
        BoxKeys::ResetLoops();
        Dialogs::SetRealBoxes(true);
        BoxKeys::Press({Qt::Key_Return}, focus);
        c.replace();
        QApplication::processEvents();
        Dialogs::SetRealBoxes(false);
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_EQ(BoxKeys::LastText(), kPregunta);
        ASSERT_TRUE(W().IsLoaded());
        EXPECT_EQ(W().ID_Actual, -1);
        EXPECT_EQ(C<QLineEdit>("txtNumero")->text(), "3");
        EXPECT_EQ(W().Grid()->Rows(), 2);
        EXPECT_EQ(focus->window()->focusWidget(), focus);
        Activa();
    }
}

}  // namespace
