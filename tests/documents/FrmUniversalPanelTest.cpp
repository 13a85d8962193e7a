// The totals panel of the document window: which boxes each kind and layout
// shows, where the franchise file is looked for, and the payment list.
#include "common/Basico.h"
#include "common/Basico_Vencimientos.h"
#include "common/Basico_Sesion.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

// Drives the one shared document window and reads back which controls of its totals panel are
// hidden and where they stand. Each test writes the settings files or table rows the panel depends
// on, opens a kind with Abre_Tipo, and calls Visualiza_Finales again when something changes
// afterwards. SetUp prepares the databases and empties Series, so the layout and franchise names
// carry no series suffix unless a test adds one. TearDown closes the window and clears its kind,
// because both outlive a single test.
class FrmUniversalPanelTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::ClearSchedule();
        Basico::Crea_Base_Ano(QDate::currentDate().year());
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute("DELETE FROM Series"));
        base.Close();
    }
    void TearDown() override {
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        TestEnv::TearDown();
    }
    static FrmUniversal& W() { return frmUniversal(); }
    template <class T = QWidget>
    static T* C(const char* name) {
        return W().Ctl<T>(QLatin1String(name));
    }
    // isHidden tells whether the control itself was hidden, not whether it can be seen, so the
    // checks hold even when its window is not on screen.
    static bool Hidden(const char* name) { return C(name)->isHidden(); }
    static QRect Tw(const char* name) { return frmu::Rect(C(name)); }
    // A layout whose five "do not show" flags (positions 73..85 with no
    // company or conformity lines) are the given ones.
    void Layout(const QString& file, std::initializer_list<int> hidden) {
        // The section heading takes index 0, so the value for position 73 lands at index 73 of the
        // list.
        QStringList lines = {"[*1*]"};
        for (int pos = 1; pos <= 90; ++pos) lines << (std::find(hidden.begin(), hidden.end(), pos) != hidden.end() ? "1" : "0");
        ASSERT_TRUE(files::WriteLines(PathOf(file), lines));
    }
    // Runs the panel layout with the series combo showing `serie`.
    static void WithSeries(const QString& serie) {
        QComboBox* c = C<QComboBox>("cmbSerie");
        // Adding and selecting an item would otherwise run the combo's own change handling;
        // blocked, only the explicit Visualiza_Finales call acts on the new series.
        QSignalBlocker block(c);
        c->addItem(serie);
        c->setCurrentIndex(c->count() - 1);
        W().Visualiza_Finales();
    }
};

TEST_F(FrmUniversalPanelTest, TicketShowsOnlyItsTotal) {
    W().Abre_Tipo("Ticket");
    W().Visualiza_Finales();
    for (const char* name : {"txtBase", "Label19", "txtPorcIva", "txtImpIva", "Label18", "txtPorcRec", "txtImpRec",
                             "txtPorcRet", "txtImpRet", "Label10", "txtObservaciones", "Label5", "txtFPago", "Label6"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Hidden(name));
    }
    EXPECT_FALSE(Hidden("txtTotal"));
    // The bank account's row lies below a ticket's compacted panel: out of view.
    EXPECT_TRUE(Hidden("Label24"));
    EXPECT_TRUE(Hidden("txtCCC"));
    EXPECT_TRUE(Hidden("txtFranquicia"));
}

TEST_F(FrmUniversalPanelTest, EveryFlagSetLeavesTheTotalAndLayingOutTwiceMovesNothing) {
    Layout("ConfImpFact.ini", {73, 76, 79, 82, 85});
    W().Abre_Tipo("Fact");
    const int listWidth = Tw("lstBase").width();
    for (const char* name : {"txtBase", "txtPorcIva", "txtPorcRec", "txtPorcRet", "Label22"}) {
        SCOPED_TRACE(name);
        // The comparison is true for the four boxes, which must be hidden, and false for Label22,
        // which must stay visible.
        EXPECT_EQ(Hidden(name), QLatin1String(name) != QLatin1String("Label22"));
    }
    EXPECT_FALSE(Hidden("txtTotal"));
    EXPECT_EQ(Tw("lstBase").width(), listWidth);

    // Base hidden, taxes shown: the bases list covers the tax boxes only;
    // with the design widths the row ends at 1530+1680+1575+1575+1365.
    Layout("ConfImpFact.ini", {73});
    W().Abre_Tipo("Fact");
    EXPECT_TRUE(Hidden("txtBase"));
    EXPECT_EQ(Tw("lstBase").width(), 375 + 1332 + 375 + 1212);
    // The row's widths add up to 7725 twips. What Picture2 has left after them and after Picture3
    // is where a right-aligned row begins, so Command3 must start there.
    const int slack = Tw("Picture2").width() - (1530 + 1680 + 1575 + 1575 + 1365) - Tw("Picture3").width();
    EXPECT_EQ(Tw("Command3").left(), slack);
    EXPECT_EQ(Tw("Label23").left(), 0);
    const int total = Tw("txtTotal").left();
    // Positions must not be worked out from where the previous pass left the boxes, or the row
    // would drift at each call.
    W().Visualiza_Finales();
    EXPECT_EQ(Tw("txtTotal").left(), total);
    EXPECT_EQ(Tw("Command3").left(), slack);
}

TEST_F(FrmUniversalPanelTest, FranchiseFileOfTheKindAndTrimmedSeries) {
    struct Case {
        const char* serie;
        const char* file;
        QStringList content;
        bool shown;
    };
    // Only a first line that reads 1 once trimmed shows the franchise boxes: "0", "x1" and an
    // empty file do not. " B " is trimmed before it joins the name. The name for "Mini" is what
    // ConfImpFactMini.ini gives when both of its "ini" become "fran".
    const Case cases[] = {
        {"", "ConfImpFact.fran", {"1"}, true},
        {"", "ConfImpFact.fran", {"0"}, false},
        {"", "ConfImpFact.fran", {}, false},
        {"", "ConfImpFact.fran", {"x1"}, false},
        {" B ", "ConfImpFactB.fran", {" 1"}, true},
        {"Mini", "ConfImpFactMfran.fran", {"1"}, true},
    };
    W().Abre_Tipo("Fact");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serie) + " " + c.file);
        ASSERT_TRUE(files::WriteLines(PathOf(c.file), c.content));
        WithSeries(c.serie);
        EXPECT_EQ(!Hidden("txtFranquicia"), c.shown);
        EXPECT_EQ(!Hidden("Label26"), c.shown);
        if (c.shown) {
            EXPECT_EQ(C<QLabel>("Label26")->text().trimmed(), "&TOTAL A PAGAR");
            EXPECT_GT(Tw("txtTotPagar").left(), Tw("txtFranquicia").left());
        }
        // Removed so that the next case can find only the file it writes itself.
        QFile::remove(PathOf(c.file));
    }
}

TEST_F(FrmUniversalPanelTest, PaymentListFollowsTheTableAndKeepsTheMethodShown) {
    W().Abre_Tipo("Fact");
    db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    ASSERT_TRUE(base.Execute("INSERT INTO FPago (Nombre) VALUES ('Tarjeta')"));
    // A row without a name must add no blank entry to the list.
    ASSERT_TRUE(base.Execute("INSERT INTO FPago (Nombre) VALUES (NULL)"));
    base.Close();
    auto* combo = C<QComboBox>("txtFPago");
    // This text matches no row of FPago, so refilling the list has to put it back in the edit box
    // without adding it as an item.
    combo->setEditText("Transferencia 30 días");
    W().Visualiza_Finales();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, QStringList({"Efectivo", "Tarjeta"}));
    EXPECT_EQ(combo->currentText(), "Transferencia 30 días");
}
