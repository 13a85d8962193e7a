// The boxes of the windows that take keys themselves, shown for real and
// answered with Esc and Enter as a clerk types them: the box answers, and
// the window under it stays open and as it was (its key handling never
// sees the box's keys: Esc does not close it, Enter does not accept it
// again).
#include "ArranqueFixture.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/NuevoAno.h"
#include "catalogue/frmPeds.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Registro.h"
#include "shell/MDIPrinc.h"
#include "shell/frmAcceso.h"
#include "shell/frmVendedores.h"
#include "support/BoxKeys.h"
#include "support/Vigia.h"
#include "workshop/frmAparato.h"
#include "workshop/frmSelImp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

using namespace ui;

namespace {

// What a window shows that a key reaching it would change: its texts and
// choices, control by control.
QStringList Estado(Form& f) {
    QStringList out;
    QWidget* w = f.Frame();
    if (!w) return out;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget())) out << e->objectName() + "=" + e->text();
    for (QComboBox* c : w->findChildren<QComboBox*>()) out << c->objectName() + "=" + c->currentText();
    for (QPlainTextEdit* t : w->findChildren<QPlainTextEdit*>()) out << t->objectName() + "=" + t->toPlainText();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable()) out << b->objectName() + (b->isChecked() ? "+" : "-");
    return out;
}

// Every window that takes keys itself (its own key handling, or Enter and
// Esc at their release), opened as a plain show opens it.
const char* const kVentanas[] = {
    "frmConfRec", "frmLocMovs", "frmFPago", "frmGenRecs", "frmRec", "frmIRecSer", "frmDiasCobro",
    "frmLocRecsAnt", "frmLocRecs", "frmMovimientos", "frmDeudas", "frmErrores", "frmCierre2", "frmRecSer",
    "frmRuta3", "frmArqueo", "frmSQL", "frmLibreta", "frmEmail", "frmEjecuta", "frmTelefonos",
    "frmConfiguraMail", "frmCon", "frmSeries", "frmConfEtsClientes", "frmProvs", "frmClientes",
    "frmEtiquetasClientes", "frmMovArt", "frmHistVentas", "frmLoc", "frmFactSer", "frmPasar", "frmIFacSer",
    "frmRuta", "frmRuta2", "frmConfPregs", "frmFoto", "frmCor", "frmFileOpen", "frmSelImpresora",
    "frmPassword", "frmDiseno", "frmVendedores", "frmPidePassword", "frmAcercaDe", "frmImpresora",
    "frmAgenda", "frmGestEstados", "frmInsObra", "frmConfResguardo", "frmPlantrev", "frmLocMObra",
    "frmHistorialRepu", "frmLocAparatos", "frmAparato", "frmAveria", "frmCitas", "frmAlertas",
    "frmLocRevision", "frmConfAvsRevs", "frmRevisiones", "frmPartRev", "frmLocPlantRev", "frmRevision",
    "frmProxRevs", "frmHistorialAp", "frmSelImp", "frmObra", "frmMonedas", "frmPais", "frmAsistRec",
    "frmFijaSerie", "frmAsistImpu", "frmConfGral", "frmImpu", "frmContadoresAnt", "frmImpuestos",
    "frmContadores", "frmConfImp", "frmCodBar", "frmFuente", "frmFuentes", "frmDir", "frmCopia",
    "frmRestaura", "frmVehiculos", "frmLocVehiculos", "frmGestModelos", "frmSelImpresion", "frmExtras",
    "frmHistorialVehiculos", "frmImpVehiculo", "frmInv", "frmEstArts", "frmEst", "frmInfImp", "frmImpVen",
    "frmOtrosProv", "frmEtiquetas", "frmSubFam", "frmVariosArts", "frmPrecios", "frmPeds", "frmCPrecios",
    "frmArts", "frmLogoTicket", "frmConfTicket", "frmConfImpTicket", "frmLCon", "frmDatosClis", "frmTicket",
    "frmVencimientos", "frmUniversal",
};

class WindowBoxKeys : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        BoxKeys::ResetLoops();
        MuestraPrincipal();
    }
    void TearDown() override {
        Dialogs::SetRealBoxes(false);
        CierraVentanas();
        Arranque::TearDown();
        Vigia::Fin();
    }
    // The control of the window where the focus goes back once a box closes.
    static QWidget* Bajo(Form& f) {
        QWidget* frame = f.Frame();
        if (!frame) return nullptr;
        if (QWidget* w = frame->focusWidget()) return w;
        return f.Widget();
    }
};

TEST_F(WindowBoxKeys, EscAndEnterInABoxStayInTheBoxOverEveryWindowThatTakesKeys) {
    QStringList sinAbrir;
    for (const char* nombre : kVentanas) {
        SCOPED_TRACE(nombre);
        Vigia::Paso(QString("the boxes over %1").arg(nombre));
        Form* f = Ventana_Registrada(QString::fromLatin1(nombre));
        ASSERT_NE(f, nullptr) << "no window is registered by that name";
        if (QLatin1String(nombre) == QLatin1String("frmPeds")) {
            // The order proposal opens on the articles below their minimum.
            Ejecuta("INSERT INTO Arts (CBarras, Concepto, Existencias, E_Minimas) VALUES ('F1', 'Filtro', 0, 10)");
            frmPeds().Entrar(true);
        } else {
            f->Show();
        }
        QTest::qWait(30);   // what the window does once shown (its timers) runs with scripted boxes
        if (!f->IsLoaded() || !f->IsVisible()) {
            sinAbrir << nombre;
            continue;
        }
        if (f->Frame()->isWindow()) {
            f->Frame()->activateWindow();
            QTest::qWaitForWindowActive(f->Frame());
        }
        const QStringList antes = Estado(*f);
        struct Caja { int tecla; int style; int respuesta; };
        const Caja cajas[] = {
            {Qt::Key_Escape, vbExclamation, vbOK},
            {Qt::Key_Return, vbExclamation, vbOK},
            {Qt::Key_Escape, vbYesNoCancel | vbQuestion, vbCancel},
            {Qt::Key_Return, vbYesNo | vbQuestion | vbDefaultButton2, vbNo},
        };
        for (const Caja& c : cajas) {
            BoxKeys::Press({c.tecla}, Bajo(*f));
            Dialogs::SetRealBoxes(true);   // the window opened with its own boxes scripted
            EXPECT_EQ(MsgBox("Compruebe los datos.", c.style), c.respuesta);
            Dialogs::SetRealBoxes(false);
            EXPECT_TRUE(BoxKeys::Answered()) << BoxKeys::LastText().toStdString();
            ASSERT_TRUE(f->IsLoaded()) << "a key of the box closed the window";
            EXPECT_TRUE(f->IsVisible());
        }
        EXPECT_EQ(Estado(*f), antes);
        f->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(sinAbrir.isEmpty()) << sinAbrir.join(", ").toStdString();
}

// The windows' own boxes, asked by the window at a key: one box per key
// press, answered by the box, the window open for another try.
TEST_F(WindowBoxKeys, AWindowsOwnBoxTakesTheKeysThatAnswerIt) {
    struct Caso {
        const char* que;
        std::function<Form&()> abre;   // opens the window, the focus where the key is typed
        int disparo;                   // the key that makes the window ask
        const char* aviso;
    };
    const Caso casos[] = {
        {"ficha del vehículo sin cliente",
         [] () -> Form& {
             FrmAparato& v = frmAparato();
             v.Restaura();
             v.Show();
             v.txtNSerie->setText("1234BCD");
             v.txtNSerie->setFocus();
             return v;
         },
         Qt::Key_F6, "El campo del cliente es obligatorio."},
        {"acceso con un password errado",
         [this] () -> Form& {
             Tecnico("Ana", FrmVendedores::StoredPassword("Secreto"), "1111111111");
             frmAcceso().Entrar();
             auto* p = frmAcceso().Ctl<QLineEdit>("txtPassword");
             p->setText("otro");
             p->setFocus();
             return frmAcceso();
         },
         Qt::Key_Return, "El password no es válido."},
        {"selección de impresión de la orden, con copia y sin respuesta de presupuesto",
         [] () -> Form& {
             FrmSelImp& s = frmSelImp();
             s.Show();
             s.Ctl<QComboBox>("cmbRenuncia")->setCurrentIndex(-1);
             auto* copia = s.Ctl<QCheckBox>("chImp1");
             copia->setChecked(true);
             copia->setFocus();
             return s;
         },
         Qt::Key_Return, "Se ha de indicar si el cliente solicita presupuesto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Vigia::Paso(QString("the box of %1").arg(c.que));
        Form& f = c.abre();
        ASSERT_TRUE(f.IsVisible());
        if (f.Frame()->isWindow()) {
            f.Frame()->activateWindow();
            QTest::qWaitForWindowActive(f.Frame());
        }
        QWidget* foco = Bajo(f);
        // F6 does nothing in a box: Esc answers it afterwards.
        const QList<QList<int>> respuestas = {
            {Qt::Key_Escape}, {Qt::Key_Return}, {Qt::Key_Space}, {Qt::Key_F6, Qt::Key_Escape}};
        for (const QList<int>& teclas : respuestas) {
            SCOPED_TRACE(QKeySequence(teclas.first()).toString().toStdString());
            Dialogs::ClearShown();
            BoxKeys::Press(teclas, foco);
            Dialogs::SetRealBoxes(true);
            QTest::keyClick(foco, Qt::Key(c.disparo));
            QCoreApplication::processEvents();
            Dialogs::SetRealBoxes(false);
            EXPECT_EQ(BoxKeys::LastText(), QString::fromUtf8(c.aviso));
            EXPECT_TRUE(BoxKeys::Answered());
            ASSERT_TRUE(f.IsLoaded()) << "the box's key closed the window under it";
            EXPECT_TRUE(f.IsVisible());
            int vistas = 0;
            for (const ShownMessage& m : Dialogs::Shown()) vistas += m.prompt == QString::fromUtf8(c.aviso);
            EXPECT_EQ(vistas, 1) << "the box's key made the window ask again";
            EXPECT_FALSE(Basico::Fin_Programa);
        }
        f.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The login closed by the test ends the program: the next boxes wait again.
        Basico::Fin_Programa = false;
        BoxKeys::ResetLoops();
    }
}

}  // namespace
