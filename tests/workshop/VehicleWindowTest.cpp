// The vehicle record window, opened as the vehicle locator opens it.
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"
#include "workshop/AparatoServicios.h"
#include "workshop/frmAparato.h"
#include "workshop/revisions/frmProxRevs.h"
#include "workshop/revisions/frmRevision.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives the vehicle window through its boxes, buttons and keys and compares the outcome with what
// Aparatos stores. frmAparato() gives one shared window, so a test loads it with Restaura, fills
// the boxes and then saves or calculates; TearDown closes it if it is still open. Fila decides
// whether a save adds a vehicle (0) or rewrites the row with that rowid. ui::Dialogs records the
// messages and modal windows, so a test can read what was shown without a user.
class VehicleWindow : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        db::Database v = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(v.Execute("CREATE TABLE MarcaV (Nombre VARCHAR(100))"));
        ASSERT_TRUE(v.Execute("INSERT INTO MarcaV (Nombre) VALUES ('Seat')"));
        v.Close();
    }
    void TearDown() override {
        // The window outlives the test body, so it is closed while the environment and its
        // databases still exist.
        if (frmAparato().IsLoaded()) frmAparato().Close();
        TestEnv::TearDown();
    }
    db::Database Db() { return db::Database::Open(Basico::Ruta_Fichero("Aparatos.mdb")); }
};

TEST_F(VehicleWindow, NewVehicleIsSavedAndADuplicateRefused) {
    FrmAparato& w = frmAparato();
    w.Restaura();
    EXPECT_EQ(w.Caption(), "Vehículos");
    EXPECT_EQ(w.txtmarca->count(), 1);
    EXPECT_EQ(w.cmbTRevision->itemText(0), "Simple");
    EXPECT_EQ(w.txtColor->maxLength(), 20);
    EXPECT_EQ(w.cmbClientes->lineEdit()->maxLength(), 150);
    w.cmbClientes->setEditText("Ana");
    w.Fila = 0;
    w.txtNSerie->setText("1234ABC");
    w.txtTipo->setText("15000");
    w.txtmarca->setEditText("Renault");
    w.txtOtros->setPlainText("Cliente habitual");
    EXPECT_TRUE(w.Guarda_Vehiculo());
    db::Database d = Db();
    EXPECT_EQ(d.Scalar("SELECT Otros FROM Aparatos WHERE NSerie = '1234ABC'").toString(), "Cliente habitual");
    d.Close();

    FrmAparato& again = frmAparato();
    again.Restaura();
    EXPECT_EQ(again.txtmarca->count(), 2);   // the new make joined the list
    again.cmbClientes->setEditText("Ana");
    // Plates that differ only in upper and lower case count as the same vehicle.
    again.txtNSerie->setText("1234abc");
    // The answer is queued beforehand because the message appears inside the save, before it
    // returns.
    ui::Dialogs::QueueAnswer(ui::vbOK);
    EXPECT_FALSE(again.Guarda_Vehiculo());
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ya está dado de alta dicho vehículo.");
}

TEST_F(VehicleWindow, PlanPanelsAndNextRevision) {
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.Widget()->show();
    // isHidden looks at the panel's own state, whereas isVisible, used for the tabs below, also
    // needs all its parents to be shown.
    EXPECT_TRUE(w.pctSubFrame[1]->isHidden());   // no plan selected: the template panel
    w.cmbTRevision->setCurrentText("Simple");
    EXPECT_FALSE(w.pctSubFrame[1]->isHidden());
    EXPECT_TRUE(w.pctSubFrame[0]->isHidden());
    w.txtLimiteKms->setText("20000");
    w.txtKmsReales->setText("15000");
    w.txtKmsMes->setText("1000");
    w.Command1->click();
    QString msg; int foco = 0;
    // The button works from today's date, so the expected text comes from the same service instead
    // of being written out. The non-empty check below keeps two blank results from passing as
    // equal.
    const QString expected = aparatos::Calcula_Revision_Kms("20000", "15000", "1000", QDate::currentDate(), msg, foco);
    EXPECT_EQ(w.lblRevision->text(), expected);
    EXPECT_FALSE(expected.isEmpty());
    w.Muestra_Pestana(2);
    EXPECT_TRUE(w.pctFrame[2]->isVisible());
    EXPECT_FALSE(w.pctFrame[0]->isVisible());
    w.Muestra_Pestana(1);
    // Saves a picture of the window to the path in the variable, if it is set; the test result
    // does not depend on it.
    if (qEnvironmentVariableIsSet("GARVENDO_SHOT")) w.Widget()->grab().save(qEnvironmentVariable("GARVENDO_SHOT"));
}

TEST_F(VehicleWindow, PhotoFitsTheFrame) {
    QImage wide(800, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString path = Basico::Ruta_Fichero("wide.png");
    ASSERT_TRUE(wide.save(path));
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.Dibuja_Imagen();
    EXPECT_FALSE(w.Image1->isVisible());
    w.Widget()->show();
    w.lblRuta->setText(path);
    w.Dibuja_Imagen();
    EXPECT_TRUE(w.Image1->isVisible());
    // At 800 x 200 the picture is four times as wide as it is high, so the width fills the frame
    // and, with the proportion kept, the height falls short of it.
    EXPECT_EQ(w.Image1->width(), w.pctFoto->width());
    EXPECT_LT(w.Image1->height(), w.pctFoto->height());
}

}  // namespace

namespace {

TEST_F(VehicleWindow, SavingAVehicleStoresItsNextRevision) {
    FrmAparato& w = frmAparato();
    w.Restaura();
    w.Fila = 0;
    w.cmbClientes->setEditText("Ana");
    w.txtNSerie->setText("5555BCD");
    w.txtTipo->setText("25300");
    w.cmbTRevision->setCurrentText("Simple");
    w.txtLimiteKms->setText("40000");
    w.txtKmsMes->setText("1500");
    w.cmdOk->click();
    EXPECT_FALSE(w.IsLoaded());
    db::Database d = Db();
    // The limit itself becomes the next revision's kilometres. The date needs 14700 more: at 1500
    // a month that is nine months, and the 1200 left at 50 a day are another 24 days.
    EXPECT_EQ(d.Scalar("SELECT Kms_Prox_Rev FROM Aparatos WHERE NSerie = '5555BCD'").toLongLong(), 40000);
    EXPECT_EQ(d.Scalar("SELECT F_Prox_Rev FROM Aparatos WHERE NSerie = '5555BCD'").toString(),
              aparatos::Fecha_A_Kms_Dados(25300, 40000, 1500).toString("yyyyMMdd"));
    d.Close();
}

}  // namespace

namespace {

// Kilometres that no column holds, typed as the user types them.
class VehicleWindowKms : public VehicleWindow {
protected:
    // A new vehicle of "Ana" with every kilometre box sane, shown on screen.
    FrmAparato& Nuevo(const char* plan) {
        // Fills the boxes with valid figures, so that a refusal can come only from what a case
        // types afterwards. An empty plan means no selection, index -1.
        FrmAparato& w = frmAparato();
        w.Restaura();
        w.Fila = 0;
        w.Widget()->show();
        w.cmbClientes->setEditText("Ana");
        w.txtNSerie->setText("7777KMS");
        w.txtTipo->setText("15000");
        w.txtKmsReales->setText("15000");
        w.txtKmsMes->setText("1000");
        w.txtLimiteKms->setText("");
        if (*plan) w.cmbTRevision->setCurrentText(QString::fromUtf8(plan));
        else w.cmbTRevision->setCurrentIndex(-1);
        return w;
    }
    // Types `texto` over the box's text, then leaves it for the client list.
    // The two kilometre boxes mirror each other when left: the twin gets the
    // text here too, whether or not the window has the focus to notice.
    static void Teclea(FrmAparato& w, const char* caja, const char* texto) {
        auto* box = w.Ctl<QLineEdit>(QString::fromLatin1(caja));
        ASSERT_NE(box, nullptr) << caja;
        box->setFocus();
        // With the old text selected, the first key replaces it; otherwise the figure would join
        // the 15000 already there.
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(texto));
        if (box == w.txtTipo) w.txtKmsReales->setText(box->text());
        if (box == w.txtKmsReales) w.txtTipo->setText(box->text());
        // Puts the focus elsewhere, so that a later refusal has to bring it back to the box
        // itself.
        w.cmbClientes->setFocus();
    }
    static QString Foco(FrmAparato& w) {
        // The window's focusWidget remembers its focused child even while the window is not the
        // active one.
        QWidget* f = w.Widget()->window()->focusWidget();
        return f ? f->objectName() : QString();
    }
    static QStringList Ventanas() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::Dialogs::Shown())
            if (m.kind == "modal") out << m.prompt;
        return out;
    }
    QStringList Vehiculos() {
        QStringList out;
        db::Database d = Db();
        // The whole table in rowid order, one text per row, shows an added, changed or lost
        // vehicle in a single comparison. A blank limit leaves an empty piece, as in
        // 7777KMS|2147483647||1000.
        db::Recordset rs = d.OpenRecordset("SELECT NSerie, Tipo, LimiteKms, KmsMes FROM Aparatos ORDER BY rowid");
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            out << QStringList{rs.FieldText(0), rs.FieldText(1), rs.FieldText(2), rs.FieldText(3)}.join('|');
        rs.Close();
        d.Close();
        return out;
    }
};

TEST_F(VehicleWindowKms, KilometresNoColumnHoldsAreRefusedOnSaveWithTheFocusOnTheirBox) {
    const QString kms = aparatos::kKmsNoValidos;
    const char* const limite = "Los límites de kms no son válidos.";
    const char* const mes = "Los kms/mes no son válidos.";
    const char* const lejos = "Los kms límite para revisión quedan demasiado lejos: la revisión pasaría del año 9999.";
    // 2147483648 is one above the greatest figure accepted, so it fails as kilometres. A limit of
    // 2000000000 fits, but is refused for its date: from 15000 at 1000 a month it lies 1999985
    // months ahead.
    const struct {
        bool guardado;      // a stored vehicle is edited (else a new one)
        const char* plan;
        const char* caja;
        const char* texto;
        QString mensaje;
        const char* foco;
    } casos[] = {
        {false, "", "txtTipo", "1e308", kms, "txtTipo"},
        {false, "", "txtTipo", "99999999999999999999", kms, "txtTipo"},
        {false, "", "txtTipo", "2147483648", kms, "txtTipo"},
        {false, "", "txtTipo", "-5", kms, "txtTipo"},
        {false, "Simple", "txtKmsMes", "99999999999999999999", mes, "txtKmsMes"},
        {false, "Simple", "txtKmsMes", "-1000", mes, "txtKmsMes"},
        {false, "Simple", "txtLimiteKms", "1e308", limite, "txtLimiteKms"},
        {false, "Simple", "txtLimiteKms", "99999999999999999999", limite, "txtLimiteKms"},
        {false, "Simple", "txtLimiteKms", "2000000000", lejos, "txtLimiteKms"},   // 1000 a month: year 168.000.000
        {true, "", "txtTipo", "1e308", kms, "txtTipo"},
        {true, "Simple", "txtLimiteKms", "3e9", limite, "txtLimiteKms"},
        {true, "Simple", "txtKmsMes", "1e30", mes, "txtKmsMes"},
    };
    db::Database d = Db();
    ASSERT_TRUE(d.Execute("INSERT INTO Aparatos (Cliente, NSerie, Tipo, KmsMes) VALUES ('Ana', '1111OLD', '9000', 500)"));
    const long long fila = d.Scalar("SELECT MAX(rowid) FROM Aparatos").toLongLong();
    d.Close();
    const QStringList antes = Vehiculos();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.texto + (c.guardado ? " (stored vehicle)" : ""));
        FrmAparato& w = Nuevo(c.plan);
        if (c.guardado) {
            // The rowid and the plate of the stored row turn the new vehicle prepared by Nuevo
            // into an edit.
            w.Fila = fila;
            w.txtNSerie->setText("1111OLD");
        }
        Teclea(w, c.caja, c.texto);
        // Cleared after the typing, so that LastPrompt can only be the message of the save that F6
        // starts.
        ui::Dialogs::ClearShown();
        QTest::keyClick(w.cmbClientes, Qt::Key_F6);
        EXPECT_EQ(ui::Dialogs::LastPrompt(), c.mensaje);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(Foco(w), c.foco);
        EXPECT_EQ(Vehiculos(), antes) << "nothing is stored";
        w.Close();
    }
    // The greatest figure the columns hold is a figure like any other.
    FrmAparato& w = Nuevo("Simple");
    Teclea(w, "txtTipo", "2147483647");
    w.cmdOk->click();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Vehiculos(), antes + QStringList{"7777KMS|2147483647||1000"});
}

// The "Kms." box takes the vehicle's kilometres as the revisions read them,
// or nothing: a make typed there by mistake is said and nothing is stored.
TEST_F(VehicleWindowKms, TheKilometresBoxTakesAWholeFigureOrNothing) {
    // A point counts as a thousands separator only where it groups three digits: 12.500 is 12500,
    // while 12.5 and 1.2.3 are refused. Outer spaces are dropped.
    const struct {
        const char* texto;
        const char* guardado;   // the Tipo stored; nullptr when refused
    } casos[] = {
        {"12.500", "12500"}, {"125000", "125000"}, {" 98000 ", "98000"}, {"", ""},
        {"Seat", nullptr}, {"12,5", nullptr}, {"12.5", nullptr}, {"12500 km", nullptr}, {"1.2.3", nullptr},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        FrmAparato& w = Nuevo("");
        const QString matricula = QString("%1KMS").arg(++n);
        w.txtNSerie->setText(matricula);
        w.Widget()->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.Widget()->window()));
        w.txtTipo->setFocus();
        w.txtTipo->selectAll();
        // The blank case types nothing, so without this key the 15000 from Nuevo would be saved.
        QTest::keyClick(w.txtTipo, Qt::Key_Delete);
        QTest::keyClicks(w.txtTipo, QString::fromUtf8(c.texto));
        ui::Dialogs::ClearShown();
        // F6 arrives with the cursor still in the box, so the save must take the text before the
        // box has been left.
        QTest::keyClick(w.txtTipo, Qt::Key_F6);
        db::Database d = Db();
        const QVariant tipo = d.Scalar("SELECT Tipo FROM Aparatos WHERE NSerie = ?", {matricula});
        // The row is counted separately, because a null value alone does not tell a blank Tipo
        // from a missing vehicle.
        const bool hay = d.Scalar("SELECT COUNT(*) FROM Aparatos WHERE NSerie = ?", {matricula}).toInt() == 1;
        d.Close();
        if (c.guardado) {
            EXPECT_TRUE(ui::Dialogs::Shown().isEmpty()) << ui::Dialogs::LastPrompt().toStdString();
            EXPECT_FALSE(w.IsLoaded());
            ASSERT_TRUE(hay);
            EXPECT_EQ(tipo.toString(), QString::fromUtf8(c.guardado));
            // toString gives the same empty text for NULL and for a stored blank; isNull tells
            // them apart.
            EXPECT_EQ(tipo.isNull(), !*c.guardado) << "a blank box stores nothing";
        } else {
            EXPECT_EQ(ui::Dialogs::LastPrompt(), aparatos::kKmsNoValidos);
            EXPECT_FALSE(hay) << "nothing is stored";
            ASSERT_TRUE(w.IsLoaded());
            EXPECT_EQ(Foco(w), "txtTipo");
            EXPECT_EQ(w.txtTipo->text(), QString::fromUtf8(c.texto)) << "what was typed stays";
            w.Close();
        }
    }
}

TEST_F(VehicleWindowKms, RevisionButtonsRefuseKilometresNoColumnHolds) {
    // Each button blames the box it reads: Command5 names txtKmsReales and Command3 txtTipo,
    // although Teclea puts the text in both. 15000,4 is refused because the kilometres must be
    // whole.
    const struct {
        const char* plan;
        const char* caja;
        const char* texto;
        const char* boton;
        QString mensaje;       // "" when it goes on
        const char* foco;
    } casos[] = {
        {"", "txtKmsMes", "1e308", "Command5", "Los kms/mes no son válidos.", "txtKmsMes"},
        {"", "txtKmsReales", "99999999999999999999", "Command5", "Los kms reales no son válidos.", "txtKmsReales"},
        {"", "txtKmsReales", "-1", "Command5", "Los kms reales no son válidos.", "txtKmsReales"},
        {"", "txtKmsReales", "15000,4", "Command5", "Los kms reales no son válidos.", "txtKmsReales"},
        {"", "txtKmsReales", "Seat", "Command5", "Los kms reales no son válidos.", "txtKmsReales"},
        {"", "txtTipo", "1e308", "Command3", aparatos::kKmsNoValidos, "txtTipo"},
        {"", "txtTipo", "Seat", "Command3", aparatos::kKmsNoValidos, "txtTipo"},
        {"Simple", "txtKmsReales", "Seat", "Command1", "Los kms reales no son válidos.", "txtKmsReales"},
        {"", "txtKmsMes", "99999999999999999999", "Command3", "Los kms/mes no son válidos.", "txtKmsMes"},
        {"Simple", "txtLimiteKms", "99999999999999999999", "Command1", "Los kms límite para revisión, no son válidos.", "txtLimiteKms"},
        {"Simple", "txtLimiteKms", "1e308", "Command1", "Los kms límite para revisión, no son válidos.", "txtLimiteKms"},
        {"Simple", "txtLimiteKms", "3e9", "Command1", "Los kms límite para revisión, no son válidos.", "txtLimiteKms"},
        {"Simple", "txtLimiteKms", "2000000000", "Command1",
         "Los kms límite para revisión quedan demasiado lejos: la revisión pasaría del año 9999.", "txtLimiteKms"},
        {"Simple", "txtKmsReales", "1e308", "Command1", "Los kms reales no son válidos.", "txtKmsReales"},
        {"Simple", "txtKmsMes", "1e308", "Command1", "Los kms/mes nos son válidos.", "txtKmsMes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.boton) + " " + c.caja + " " + c.texto);
        FrmAparato& w = Nuevo(c.plan);
        // A valid limit goes in first, so that Command1 finds no other fault; a case about the
        // limit then types over it.
        w.txtLimiteKms->setText("20000");
        Teclea(w, c.caja, c.texto);
        ui::Dialogs::ClearShown();
        w.Ctl<QPushButton>(QString::fromLatin1(c.boton))->click();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), c.mensaje);
        EXPECT_EQ(Ventanas(), QStringList()) << "no revision window opens";
        EXPECT_EQ(Foco(w), c.foco);
        EXPECT_EQ(w.lblRevision->text(), "");
        w.Close();
    }

    // Sane figures go on as before: the windows get them as whole numbers,
    // the thousands point read as one.
    FrmAparato& w = Nuevo("");
    Teclea(w, "txtKmsReales", "15.000");
    // Starting at -1 makes the checks fail if a window never opens.
    long kmsRevision = -1, mesRevision = -1;
    // Queued before the click, because the click returns only once the modal window has closed.
    // The function reads the figures the window received and closes it.
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        // toLong rejects a thousands point and would give 0, so 15000 here means that the box
        // received plain digits.
        kmsRevision = f.Ctl<QLineEdit>("txtKms")->text().toLong();
        mesRevision = static_cast<FrmRevision&>(f).Kms_Mes_Actual;
        f.Close();
    });
    w.Command5->click();
    EXPECT_EQ(kmsRevision, 15000);
    EXPECT_EQ(mesRevision, 1000);
    long kmsProximas = -1;
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        kmsProximas = static_cast<FrmProxRevs&>(f).Kms_Actual;
        f.Close();
    });
    w.Command3->click();
    EXPECT_EQ(kmsProximas, 15000);
    w.Close();
    // The greatest limit, run at 1000 a day: 2147484 days on, still a date.
    FrmAparato& s = Nuevo("Simple");
    // From 0 at 30000 a month the limit lies 71582 months ahead, some 5965 years, which still ends
    // before the year 9999.
    s.txtKmsReales->setText("0");
    s.txtKmsMes->setText("30000");
    Teclea(s, "txtLimiteKms", "2147483647");
    ui::Dialogs::ClearShown();
    s.Command1->click();
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    const QStringList fecha = s.lblRevision->text().split('/');
    // Three pieces are required before fecha[2], the year, is read. The year is only bounded
    // because the count starts from today.
    ASSERT_EQ(fecha.size(), 3) << s.lblRevision->text().toStdString();
    EXPECT_GE(fecha[2].toInt(), QDate::currentDate().year() + 5883);
    EXPECT_LE(fecha[2].toInt(), 9999);
}

}  // namespace
