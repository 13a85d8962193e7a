// Finishing a sale at the counter ("Finalización de Venta"), the ticket
// logo window and the graphic ticket.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Texto.h"
#include "common/frmFoto.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "pos/TicketGrafico.h"
#include "pos/frmConfTicket.h"
#include "pos/frmLogoTicket.h"
#include "money/FPago.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

using ui::Dialogs;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A key pressed and released on a control, as the user does.
void Tecla(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}
// Text typed into a box, one key at a time.
void Teclea(QLineEdit* w, const QString& text) {
    w->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Head and trailer of a configuration: a printer on LPT1, a drawer on COM2
// with the generic sequence, a paper cut, no blank lines.
QStringList Conf(const QString& t1 = "2", const QString& t2 = "LPT1 (Paralelo 1)") {
    return {"Taller Pérez", "1", "C/ Mayor 1", "N. Ticket: ", "Fecha: ", "Descripción", "Cantidad", "Importe",
            "TOTAL TICKET: ", "Entregado:", "Devolución:", "1", "1", "Le atendió: ^GRACIAS", t1, t2, "30", "",
            "chr(27) + chr(105); (Epson 3)", "chr(27) + chr(112) + chr(0); (generica)", "", "COM2 (Serie 2)", "0",
            "0"};
}

}  // namespace

class SaleTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 2 ", " 1 ", "2", "2", "2", "2", "E", "$"}));
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = "Ana";
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = "1";
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"),
                                     "LPT1," + PathOf("lpt1") + "\r\nCOM2," + PathOf("com2") + "\r\n"));
        for (const char* d : {"lpt1", "com2"}) ASSERT_TRUE(files::WriteText(PathOf(d), ""));
        Write("ConfImpTicket.ini", Conf());
        FrmUniversal::Segundos_Corte = -1;   // no wait for the paper cut unless a test asks
    }
    void TearDown() override {
        FrmUniversal::Segundos_Corte = 3;
        frmTicket().Close();
        frmLogoTicket().Close();
        frmFoto().Close();
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        TestEnv::TearDown();
    }
    void Write(const QString& name, const QStringList& lines) { ASSERT_TRUE(files::WriteLines(PathOf(name), lines)); }
    QStringList Lines(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    QByteArray Device(const char* name) {
        QFile f(PathOf(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    int Tickets() {
        db::Database base = db::Database::Open(PathOf(yearly::FileName(year_)));
        const int n = base.Scalar("SELECT COUNT(*) FROM GralTicket").toInt();
        base.Close();
        return n;
    }
    // A new ticket in the editor with one line of 2 x 10.00 and 12.50 shown as total.
    void NuevoTicket() {
        ASSERT_TRUE(frmUniversal().Abre_Tipo("Ticket"));
        ui::Grid* g = frmUniversal().Grid();
        g->SetRows(2);
        const QStringList celdas{"1", "F100", "Filtro", "2", "10.00", "", "20.00", "", "21"};
        for (int c = 0; c < celdas.size(); ++c) g->SetTextMatrix(0, c, celdas.at(c));
        frmUniversal().Ctl<QComboBox>("cmbClientes")->setEditText("Contado");
        frmUniversal().Ctl<QLineEdit>("txtTotal")->setText("20.00");
    }
    int year_ = 0;
};

TEST_F(SaleTest, FinishingASaleOpensTheDrawerPrintsCutsAndStores) {
    NuevoTicket();
    QString cambioIgual, cambioCorto, cambio;
    bool marcado = false;
    Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Finalización de Venta");
        EXPECT_EQ(f.Ctl<QLabel>("lblTotal")->text(), "20.00");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtEntregado")->text(), "");
        EXPECT_EQ(f.Ctl<QLabel>("lblCambio")->text(), "");
        marcado = f.Ctl<QCheckBox>("chImprimir")->isChecked();
        auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
        Teclea(entregado, "20");
        cambioIgual = f.Ctl<QLabel>("lblCambio")->text();
        entregado->setText("15");
        cambioCorto = f.Ctl<QLabel>("lblCambio")->text();
        // What is no amount is said; the sale waits.
        entregado->setText("abc");
        Dialogs::ClearShown();
        Tecla(entregado, Qt::Key_F6);
        EXPECT_TRUE(Dialogs::LastPrompt().startsWith("El importe entregado: \"abc\" no es una cifra válida."))
            << Dialogs::LastPrompt().toStdString();
        EXPECT_TRUE(f.IsLoaded());
        entregado->setText("50,5");   // a decimal comma
        cambio = f.Ctl<QLabel>("lblCambio")->text();
        Tecla(entregado, Qt::Key_F6);
    });
    frmUniversal().Finalizar();
    EXPECT_TRUE(marcado);
    EXPECT_EQ(cambioIgual, "0.00");
    EXPECT_EQ(cambioCorto, "");
    EXPECT_EQ(cambio, "30.50");
    EXPECT_TRUE(frmTicket().boGrabado);
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbClientes")->currentText(), "");   // a new ticket follows
    // Drawer first, then the cut on the drawer port; the ticket on LPT1
    // carries what was handed over and the change of the window.
    EXPECT_EQ(Device("com2"), QByteArray("\x1bp\x00\r\n\x1bi\r\n", 9));
    const QByteArray ticket = Device("lpt1");
    EXPECT_TRUE(ticket.contains("   Entregado:               50.50\r\n")) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("   Devoluci\xF3n:              30.50\r\n")) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("   Filtro               2   20.00\r\n"));
}

TEST_F(SaleTest, ATicketThatCannotPrintIsSaidAndTheSaleStaysStored) {
    // The ticket printer's port leads nowhere (a device that is not there).
    ASSERT_TRUE(files::WriteText(PathOf("Puertos.ini"),
                                 "LPT1," + PathOf("falta/lpt1") + "\r\nCOM2," + PathOf("com2") + "\r\n"));
    NuevoTicket();
    Dialogs::QueueModal([](ui::Form& f) {
        auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
        Teclea(entregado, "20");
        Tecla(entregado, Qt::Key_F6);
    });
    Dialogs::ClearShown();
    frmUniversal().Finalizar();
    EXPECT_TRUE(frmTicket().boGrabado);
    EXPECT_EQ(Tickets(), 1) << "the sale is stored";
    const QString dicho = Dialogs::LastPrompt();
    EXPECT_TRUE(dicho.startsWith("No se ha podido imprimir el ticket: ")) << dicho.toStdString();
    EXPECT_TRUE(dicho.endsWith("La venta queda grabada.")) << dicho.toStdString();
    EXPECT_GT(dicho.size(), QString("No se ha podido imprimir el ticket: . La venta queda grabada.").size())
        << "it says why";
    EXPECT_FALSE(frmTicket().IsLoaded());

    // A reprint that fails says so too.
    NuevoTicket();
    Dialogs::ClearShown();
    frmUniversal().Orden_Imprimir();
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("No se ha podido imprimir el ticket")) << Dialogs::LastPrompt().toStdString();
}

TEST_F(SaleTest, EscapeAndTheClearedPrintBox) {
    NuevoTicket();
    Dialogs::QueueModal([](ui::Form& f) {
        Teclea(f.Ctl<QLineEdit>("txtEntregado"), "30");
        Tecla(f.Ctl<QLineEdit>("txtEntregado"), Qt::Key_Escape);
    });
    frmUniversal().Finalizar();
    EXPECT_EQ(Tickets(), 0);
    EXPECT_EQ(Device("com2"), QByteArray());
    EXPECT_EQ(Device("lpt1"), QByteArray());
    EXPECT_EQ(frmUniversal().Grid()->TextMatrix(0, 2), "Filtro");   // the sale stays as it was

    // Print box cleared: the drawer opens, nothing printed or cut, stored;
    // the choice holds for the next sale until the editor loads again.
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QCheckBox>("chImprimir")->click();
        Tecla(f.Ctl<QLineEdit>("txtEntregado"), Qt::Key_Return);
    });
    frmUniversal().Finalizar();
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(Device("com2"), QByteArray("\x1bp\x00\r\n", 5));
    EXPECT_EQ(Device("lpt1"), QByteArray());
    EXPECT_FALSE(frmTicket().boImprimir);
    frmUniversal().Close();
    ASSERT_TRUE(frmUniversal().Abre_Tipo("Ticket"));
    EXPECT_TRUE(frmTicket().boImprimir);
}

// The clerk says how the client pays: cash is offered, any method of
// "Formas de pago" may be chosen with the keys, and the ticket is stored
// paid by it, so a card paying into a bank counts there and not in the drawer.
TEST_F(SaleTest, TheClerkChoosesThePaymentMethodCashFirst) {
    db::Database ventas = db::Database::Open(PathOf("Ventas.mdb"));
    ASSERT_TRUE(ventas.Execute("DELETE FROM FPago"));
    ASSERT_TRUE(ventas.Execute("INSERT INTO Bancos (Nombre) VALUES ('Banco Norte')"));
    ASSERT_TRUE(ventas.Execute("INSERT INTO FPago (Nombre, Banco, Comision) VALUES "
                               "('Transferencia', 'Banco Norte', 0), ('Efectivo', 'Caja', 0), ('Tarjeta', 'Banco Norte', 0)"));
    ventas.Close();
    auto pago = [&](int numero) {
        db::Database base = db::Database::Open(PathOf(yearly::FileName(year_)));
        const QString p = base.Scalar("SELECT Pago FROM GralTicket WHERE Numero = ?", {numero}).toString();
        base.Close();
        return p;
    };
    struct Caso {
        QList<int> teclas;    // typed on the method's box
        QString ofrecida;     // what the box offers as the window opens
        QString guardado;     // the ticket's Pago
        QString cuenta;
    };
    const Caso casos[] = {{{}, "Efectivo", "1Efectivo", "Caja"},
                          {{Qt::Key_T, Qt::Key_A}, "Efectivo", "1Tarjeta", "Banco Norte"},
                          {{Qt::Key_Up}, "Efectivo", "1Transferencia", "Banco Norte"}};
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado.toStdString());
        NuevoTicket();
        QStringList metodos;
        QString ofrecida;
        Dialogs::QueueModal([&](ui::Form& f) {
            auto* fpago = f.Ctl<QComboBox>("cmbFPago");
            ASSERT_NE(fpago, nullptr);
            for (int i = 0; i < fpago->count(); ++i) metodos << fpago->itemText(i);
            ofrecida = fpago->currentText();
            f.Ctl<QCheckBox>("chImprimir")->setChecked(false);
            fpago->setFocus();
            for (const int k : c.teclas) QTest::keyClick(fpago, Qt::Key(k));
            Tecla(fpago, Qt::Key_F6);
        });
        frmUniversal().Finalizar();
        EXPECT_EQ(metodos, QStringList({"Transferencia", "Efectivo", "Tarjeta"}));
        EXPECT_EQ(ofrecida, c.ofrecida);
        ASSERT_EQ(Tickets(), ++numero);
        QString guardado = pago(numero);
        EXPECT_EQ(guardado, c.guardado);
        // The account its money goes into, read as an invoice's is.
        EXPECT_EQ(fpago::Devuelve_Banco(guardado), c.cuenta);
    }
}

TEST_F(SaleTest, EnterFinishesTheSaleWhereverTheFocusIs) {
    NuevoTicket();
    Dialogs::QueueModal([](ui::Form& f) {
        auto* cancelar = f.Ctl<QPushButton>("Command7");
        cancelar->setFocus();
        Tecla(cancelar, Qt::Key_Return);   // not the focused button's press
    });
    frmUniversal().Finalizar();
    EXPECT_EQ(Tickets(), 1);
}

TEST_F(SaleTest, TheHandedOverBoxTakesTheFocusColourWhileItHasTheFocus) {
    NuevoTicket();
    bool enfocado = false;
    QColor conFoco, sinFoco;
    Dialogs::QueueModal([&](ui::Form& f) {
        auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
        QApplication::processEvents();
        enfocado = entregado->hasFocus();
        conFoco = entregado->palette().color(QPalette::Base);
        f.Ctl<QPushButton>("Command7")->setFocus();
        QApplication::processEvents();
        sinFoco = entregado->palette().color(QPalette::Base);
        Tecla(entregado, Qt::Key_Escape);
    });
    frmUniversal().Finalizar();
    ASSERT_TRUE(enfocado);
    EXPECT_EQ(conFoco, ui::VbColor(Basico::kColorResalte));
    EXPECT_EQ(sinFoco, ui::VbColor(Basico::kColorNormal));
}

// Every box that takes typing lights while it has the focus, reached with
// Tab as the clerk reaches it: the amount handed over and the payment method.
TEST_F(SaleTest, TheSaleWindowsBoxesLightWhileTheyHaveTheFocus) {
    NuevoTicket();
    // Yellow points of a control as it is painted.
    auto amarillos = [](QWidget* w) {
        const QImage foto = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < foto.height(); ++y)
            for (int x = 0; x < foto.width(); ++x) {
                const QColor c = foto.pixelColor(x, y);
                n += c.red() > 220 && c.green() > 220 && c.blue() < 170;
            }
        return n;
    };
    int entregadoConFoco = 0, entregadoSinFoco = 0, fpagoConFoco = 0, fpagoSinFoco = 0;
    QString focoTrasTab;
    Dialogs::QueueModal([&](ui::Form& f) {
        auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
        auto* fpago = f.Ctl<QComboBox>("cmbFPago");
        f.Frame()->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(entregado->hasFocus());
        entregadoConFoco = amarillos(entregado);
        fpagoSinFoco = amarillos(fpago);
        QTest::keyClick(entregado, Qt::Key_Tab);
        QApplication::processEvents();
        focoTrasTab = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        entregadoSinFoco = amarillos(entregado);
        fpagoConFoco = amarillos(fpago);
        QTest::keyClick(fpago, Qt::Key_Escape);
    });
    frmUniversal().Finalizar();
    ASSERT_EQ(focoTrasTab, "cmbFPago");
    // Most of a box is its background: hundreds of points.
    EXPECT_GT(entregadoConFoco, 300);
    EXPECT_GT(fpagoConFoco, 300);
    EXPECT_EQ(entregadoSinFoco, 0);
    EXPECT_EQ(fpagoSinFoco, 0);
}

// "Entregado" is an amount box as the others: its figures to the right, the
// currency's decimals once it is left, and the change worked out from what
// it reads. Whatever control F6, Enter or "Aceptar" is pressed in, the box
// and the change are worked out first, as leaving the box does, and the
// ticket prints what the window shows; a text that will be refused shows no
// change.
TEST_F(SaleTest, TheHandedOverAmountReadsAndShowsAsEveryAmountBox) {
    struct Caso {
        const char* tecleado;
        const char* acepta;          // the control the sale is accepted in
        Qt::Key tecla;               // 0: the button clicked
        const char* caja;            // what the box shows at the end
        const char* cambio;          // the change shown
    };
    // A line of the text ticket: its caption, the figure to the right.
    auto linea = [](const QByteArray& rotulo, const QString& cifra) {
        const QByteArray izquierda = "   " + rotulo;
        return izquierda + QByteArray(33 - izquierda.size() - cifra.size(), ' ') + cifra.toLatin1() + "\r\n";
    };
    const Caso casos[] = {
        {"50,5", "txtEntregado", Qt::Key_F6, "50.50", "30.50"},
        {"25", "txtEntregado", Qt::Key_Return, "25.00", "5.00"},
        {"1.234,5", "cmbFPago", Qt::Key_F6, "1234.50", "1214.50"},
        {"40", "cmdOk", Qt::Key(0), "40.00", "20.00"},
    };
    int vendidos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ASSERT_TRUE(files::WriteText(PathOf("lpt1"), ""));
        NuevoTicket();
        QString caja, cambio;
        Qt::Alignment alineada;
        Dialogs::QueueModal([&](ui::Form& f) {
            auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
            f.Frame()->activateWindow();
            QApplication::processEvents();
            alineada = entregado->alignment();
            QTest::keyClicks(entregado, c.tecleado);
            QWidget* en = f.Ctl<QWidget>(c.acepta);
            // Read as the window showed them when the ticket printed (its
            // controls go once the event loop runs).
            const QPointer<QLineEdit> vista = entregado;
            const QPointer<QLabel> devolver = f.Ctl<QLabel>("lblCambio");
            if (c.tecla) {
                en->setFocus();
                QTest::keyClick(en, c.tecla);
            } else {
                QTest::mouseClick(en, Qt::LeftButton);
            }
            ASSERT_TRUE(vista && devolver);
            caja = vista->text();
            cambio = devolver->text();
        });
        frmUniversal().Finalizar();
        EXPECT_TRUE(alineada & Qt::AlignRight);
        ASSERT_EQ(Tickets(), ++vendidos);
        EXPECT_EQ(caja, c.caja);
        EXPECT_EQ(cambio, c.cambio);
        const QByteArray ticket = Device("lpt1");
        // What the window showed is what printed.
        EXPECT_TRUE(ticket.contains(linea("Entregado:", caja))) << ticket.toStdString();
        EXPECT_TRUE(ticket.contains(linea("Devoluci\xF3n:", cambio))) << ticket.toStdString();
    }

    // Left for the next box, the amount shows with its decimals; a text that
    // will be refused gives no change, and the sale waits for one that reads.
    NuevoTicket();
    QString dejada, cambioMalo, cambioBlanco;
    bool abierta = false;
    Dialogs::QueueModal([&](ui::Form& f) {
        auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
        f.Frame()->activateWindow();
        QApplication::processEvents();
        QTest::keyClicks(entregado, "30");
        QTest::keyClick(entregado, Qt::Key_Tab);
        dejada = entregado->text();
        entregado->setFocus();
        entregado->selectAll();
        QTest::keyClicks(entregado, "14520.0012.000,00");
        cambioMalo = f.Ctl<QLabel>("lblCambio")->text();
        Dialogs::ClearShown();
        QTest::keyClick(entregado, Qt::Key_F6);
        abierta = f.IsLoaded();
        entregado->clear();
        cambioBlanco = f.Ctl<QLabel>("lblCambio")->text();
        QTest::keyClick(entregado, Qt::Key_Escape);
    });
    frmUniversal().Finalizar();
    EXPECT_EQ(dejada, "30.00");
    EXPECT_EQ(cambioMalo, "") << "no change worked out from a text that is refused";
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(Dialogs::LastPrompt().startsWith("El importe entregado")) << Dialogs::LastPrompt().toStdString();
    EXPECT_EQ(cambioBlanco, "");
    EXPECT_EQ(Tickets(), vendidos);
}

// The ticket prints and the sale waits some seconds for the printer before
// the paper is cut. Meanwhile the window says the ticket is printing, and
// what the clerk presses or clicks is dropped: F6 pressed again neither
// finishes the sale twice nor reaches the next, empty ticket, a figure typed
// changes nothing, a click on "Cancelar" cancels nothing. Once the sale is
// stored, a new press acts as usual.
TEST_F(SaleTest, WhatIsPressedWhileTheTicketPrintsIsDropped) {
    FrmUniversal::Segundos_Corte = 1;
    NuevoTicket();
    QString aviso, avisoAntes, entregadoDurante;
    bool espero = false, cursorDeEspera = false;
    Dialogs::QueueModal([&](ui::Form& f) {
        auto* entregado = f.Ctl<QLineEdit>("txtEntregado");
        auto* etiqueta = f.Ctl<QLabel>("lblImprimiendo");
        ASSERT_NE(etiqueta, nullptr);
        f.Frame()->activateWindow();
        QApplication::processEvents();
        avisoAntes = etiqueta->text();
        QTest::keyClicks(entregado, "20");
        QPointer<QWidget> cancelar = f.Ctl<QPushButton>("Command7");
        QTimer::singleShot(400, [&, cancelar] {
            espero = f.IsLoaded();
            if (!espero) return;
            aviso = etiqueta->text();
            cursorDeEspera = QGuiApplication::overrideCursor() &&
                             QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QWidget* foco = QApplication::focusWidget();
            if (!foco) foco = entregado;
            QTest::keyClick(foco, Qt::Key_F6);
            QTest::keyClick(foco, Qt::Key_Return);
            QTest::keyClicks(entregado, "9");
            entregadoDurante = entregado->text();
            if (cancelar) QTest::mouseClick(cancelar, Qt::LeftButton);
            QTest::keyClick(foco, Qt::Key_Escape);
        });
        QTest::keyClick(entregado, Qt::Key_F6);
    });
    Dialogs::ClearShown();
    frmUniversal().Finalizar();
    EXPECT_EQ(avisoAntes, "");
    ASSERT_TRUE(espero) << "the sale never waited";
    EXPECT_EQ(aviso, "Imprimiendo el ticket, espere por favor ...");
    EXPECT_TRUE(cursorDeEspera);
    EXPECT_EQ(entregadoDurante, "20.00");
    EXPECT_EQ(Tickets(), 1);
    EXPECT_TRUE(frmTicket().boGrabado);
    for (const ui::ShownMessage& m : Dialogs::Shown())
        if (m.kind != "modal") ADD_FAILURE() << "said: " << m.prompt.toStdString();
    EXPECT_EQ(frmUniversal().Grid()->Rows(), 1) << "the next ticket is empty";
    EXPECT_EQ(frmUniversal().Ctl<QComboBox>("cmbClientes")->currentText(), "");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QByteArray ticket = Device("lpt1");
    EXPECT_TRUE(ticket.contains("   Entregado:               20.00\r\n")) << ticket.toStdString();

    // A press after the sale acts on the next ticket.
    QWidget* foco = frmUniversal().Ctl<QWidget>("cmbClientes");
    foco->setFocus();
    QTest::keyClick(foco, Qt::Key_F6);
    EXPECT_EQ(Dialogs::LastPrompt(), "Ha de introducirse algún dato antes de Aceptar.");
}

TEST_F(SaleTest, ADrawerThatOpensWithTheWindowDoesNotOpenAgain) {
    QStringList conf = Conf();
    conf[22] = "1";   // T9
    Write("ConfImpTicket.ini", conf);
    NuevoTicket();
    QByteArray alAbrir;
    Dialogs::QueueModal([&](ui::Form&) { alAbrir = Device("com2"); });   // then closed, as Esc
    frmUniversal().Finalizar();
    EXPECT_EQ(alAbrir, QByteArray("\x1bp\x00\r\n", 5));
    EXPECT_EQ(Tickets(), 0);
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QCheckBox>("chImprimir")->setChecked(false);
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmUniversal().Finalizar();
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(Device("com2"), QByteArray("\x1bp\x00\r\n", 5).repeated(2));   // once per opening of the window
}

TEST_F(SaleTest, AStoreThatFailsKeepsTheSaleWindowOpen) {
    NuevoTicket();
    const QString anual = PathOf(yearly::FileName(year_));
    bool abierta = false;
    QString total;
    Dialogs::QueueModal([&](ui::Form& f) {
        f.Ctl<QCheckBox>("chImprimir")->setChecked(false);
        // The year's database becomes unusable before the sale is accepted.
        ASSERT_TRUE(QFile::rename(anual, anual + ".fuera"));
        ASSERT_TRUE(QDir().mkdir(anual));
        f.Ctl<QPushButton>("cmdOk")->click();
        abierta = frmTicket().IsVisible();
        total = f.Ctl<QLabel>("lblTotal")->text();
        ASSERT_TRUE(QDir().rmdir(anual));
        ASSERT_TRUE(QFile::rename(anual + ".fuera", anual));
    });
    frmUniversal().Finalizar();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(total, "20.00");
    EXPECT_FALSE(frmTicket().boGrabado);
    EXPECT_EQ(Tickets(), 0);
    EXPECT_EQ(frmUniversal().Grid()->TextMatrix(0, 2), "Filtro");
}

TEST_F(SaleTest, ThePrintCommandReprintsATicketAndCutsTheStatedSecondsLater) {
    NuevoTicket();
    FrmUniversal::Segundos_Corte = 3;
    frmUniversal().boImpreso = false;
    QElapsedTimer reloj;
    reloj.start();
    frmUniversal().Ctl<QPushButton>("Command26")->click();
    const qint64 ms = reloj.elapsed();
    EXPECT_TRUE(frmUniversal().boImpreso);
    EXPECT_GE(ms, 3000);
    EXPECT_LT(ms, Budget(5500));
    // A reprint: nothing handed over, so no handed-over lines; the cut.
    const QByteArray ticket = Device("lpt1");
    EXPECT_TRUE(ticket.contains("TOTAL TICKET:            20.00")) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains("Entregado"));
    EXPECT_EQ(Device("com2"), QByteArray("\x1bi\r\n"));
    EXPECT_EQ(Tickets(), 0);
}

TEST_F(SaleTest, TheLogoWindowStoresTheMeasuresInCentimetres) {
    const QString carpeta = PathOf("logos");
    QDir().mkpath(carpeta);
    QImage(20, 10, QImage::Format_RGB32).save(carpeta + "/mi logo.jpg");
    QImage(20, 10, QImage::Format_RGB32).save(carpeta + "/otro.jpg");
    Write("LogoTicketB.ini", {carpeta + "/milogo.jpg", "0.5", "4", "2"});

    QString elegido;
    Dialogs::QueueModal([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Configuración del logotipo");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtIniX")->text(), "0.5");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtAlto")->text(), "2");
        EXPECT_TRUE(f.Ctl<QLineEdit>("txtIniY")->isHidden());
        f.Ctl<QPushButton>("cmdRuta")->click();   // the chooser answers below
        elegido = f.Ctl<QLabel>("lblRuta")->text();
        f.Ctl<QLineEdit>("txtIniX")->setText("1,5");
        f.Ctl<QLineEdit>("txtAncho")->setText("4");
        f.Ctl<QLineEdit>("txtAlto")->setText("");
        Tecla(f.Ctl<QLineEdit>("txtAncho"), Qt::Key_F6);
    });
    QString seleccionado;
    Dialogs::QueueModal([&](ui::Form& f) {
        // The stored name differs by a blank: that entry is selected.
        const auto items = f.Ctl<QListWidget>("File1")->selectedItems();
        seleccionado = items.isEmpty() ? QString() : items.first()->text();
        f.Ctl<QPushButton>("Command3")->click();
    });
    frmLogoTicket().Entrar("B", 1);
    EXPECT_EQ(seleccionado, "mi logo.jpg");
    EXPECT_EQ(elegido, carpeta + "/mi logo.jpg");
    EXPECT_EQ(Lines("LogoTicketB.ini"), (QStringList{carpeta + "/mi logo.jpg", "1.5", "4", "0"}));
    EXPECT_EQ(frmLogoTicket().Ruta_Logotipo("B"), carpeta + "/mi logo.jpg");
    EXPECT_DOUBLE_EQ(frmLogoTicket().Inicio_Logotipo("B"), 1.5);
    EXPECT_DOUBLE_EQ(frmLogoTicket().Ancho_Logotipo("B"), 4);
    EXPECT_DOUBLE_EQ(frmLogoTicket().Alto_Logotipo("B"), 0);

    // Esc after emptying the picture leaves the file as it was; no file: "" and 0.
    Dialogs::QueueModal([](ui::Form& f) {
        f.Ctl<QLabel>("lblRuta")->setText("");
        Tecla(f.Ctl<QLineEdit>("txtAncho"), Qt::Key_Escape);
    });
    frmLogoTicket().Entrar("B", 1);
    EXPECT_EQ(Lines("LogoTicketB.ini").value(0), carpeta + "/mi logo.jpg");
    EXPECT_EQ(frmLogoTicket().Ruta_Logotipo(""), "");
    EXPECT_EQ(frmLogoTicket().Alto_Logotipo(""), 0);
}

TEST_F(SaleTest, TheGraphicTicketDrawsTheLogoAndEachPartInItsFont) {
    print::UseTestPrinters({"Oficina", "Ticketera"});
    ASSERT_TRUE(print::SelectPrinter("Oficina"));
    Write("ConfImpTicketB.ini", Conf("1", "Ticketera"));
    QStringList fuentes{"1"};
    for (int e = 1; e <= 13; ++e) fuentes << "0" << "0" << "Courier New" << (e == 1 ? "14" : "10") << "0";
    Write("Fuentes_TicketB.ini", fuentes);
    QImage(40, 20, QImage::Format_RGB32).save(PathOf("logo.png"));
    Write("LogoTicketB.ini", {PathOf("logo.png"), "0.5", "4", "2.5"});

    ticket::Documento d;
    d.Serie = "B";
    d.Numero = "15";
    d.Fecha = "17/12/2026";
    d.Nombre_Form = "Ticket";
    d.Total = "23.60";
    d.Lineas = {{"F100", "Filtro", "2", "10.00", "", "20.00", "", "21"},
                {"B200", "Bujía", "1", "4.00", "10", "3.60", "SN-77", "21"}};
    frmConfTicket().SerieT = "B";
    ASSERT_TRUE(ticket::Imprime_Grafico(d, 0, "Ticketera", false, true));
    EXPECT_EQ(print::Printer().DeviceName(), "Oficina");
    EXPECT_EQ(print::Printer().ScaleMode(), print::vbTwips);
    const print::Recorder& r = print::TestPrinter("Ticketera");
    ASSERT_FALSE(r.Items().empty());

    // The logo stretched at the top, the text below it.
    const print::Drawn& logo = r.Items().front();
    ASSERT_EQ(logo.kind, print::Drawn::Kind::Picture);
    const double cm = 1440 / 2.54;
    EXPECT_NEAR(logo.x1, 0.5 * cm, 1);
    EXPECT_NEAR(logo.y1, 0, 1);
    EXPECT_NEAR(logo.x2 - logo.x1, 4 * cm, 1);
    EXPECT_NEAR(logo.y2 - logo.y1, 2.5 * cm, 1);
    const print::Drawn* nombre = r.FindText("   Taller Pérez");
    ASSERT_NE(nombre, nullptr);
    EXPECT_GE(nombre->y1, 2.5 * cm);
    EXPECT_EQ(nombre->font.Size, 14);

    // Number caption bold, its value on the same line in the plain font.
    const print::Drawn* resena = r.FindText("   N. Ticket: ");
    const print::Drawn* numero = r.FindText("15");
    ASSERT_TRUE(resena && numero);
    EXPECT_TRUE(resena->font.Bold);
    EXPECT_FALSE(numero->font.Bold);
    EXPECT_DOUBLE_EQ(numero->y1, resena->y1);
    EXPECT_GT(numero->x1, resena->x2 - 1);

    // Amounts end at the margin plus the ticket width; the served-by line
    // carries who is at work; the message keeps the margin.
    const QStringList textos = r.Texts();
    EXPECT_TRUE(textos.contains("   Nº: SN-77"));
    const print::Drawn* total = nullptr;
    for (const print::Drawn& x : r.Items())
        if (x.kind == print::Drawn::Kind::Text && x.text.trimmed() == "23.60") total = &x;
    ASSERT_NE(total, nullptr);
    print::Printer().SetFont(total->font);
    const double ancho = print::Printer().TextWidth("A") * 33;   // margin of 3 + 30 characters
    EXPECT_NEAR(total->x2, ancho, print::Printer().TextWidth(" ") + 1);
    EXPECT_TRUE(textos.contains("Ana"));
    EXPECT_TRUE(textos.contains("   GRACIAS"));
    EXPECT_EQ(r.EndedDocuments(), 1);
}

TEST_F(SaleTest, ATicketMarkedGraphicPrintsAsGraphics) {
    print::UseTestPrinters({"Ticketera"});
    Write("ConfImpTicket.ini", Conf("1", "Ticketera"));
    QStringList fuentes{"1"};
    for (int e = 1; e <= 13; ++e) fuentes << "0" << "0" << "Courier New" << "10" << "0";
    Write("Fuentes_Ticket.ini", fuentes);
    NuevoTicket();
    frmUniversal().Imprimir_Ticket(0);
    EXPECT_TRUE(print::TestPrinter("Ticketera").Texts().contains("   Taller Pérez"));
    EXPECT_EQ(Device("lpt1"), QByteArray());
    EXPECT_EQ(Device("com2"), QByteArray("\x1bi\r\n"));   // the cut through the drawer port
}
