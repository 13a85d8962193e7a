// The surcharge switch of page layouts and the equivalence-surcharge
// assistant that offers it.
#include "support/TestEnv.h"

#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmAsistRec.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Checks the switch in section 5 of a page-layout file that decides whether the equivalence
// surcharge is printed, and the assistant window that offers to turn it on. The tests write small
// layout files into the test's data folder, let the layout form read or rewrite the switch, and
// read the files back. The assistant is entered with true for sales and false for purchases, and
// opens when a layout of that side hides the surcharge. Its window is modal, so a test queues the
// script that answers it before calling Entrar. AsistRecV.ini and AsistRecC.ini are the markers
// that keep it quiet.
class Recargo : public TestEnv {
protected:
    void TearDown() override {
        frmAsistRec().Close();
        TestEnv::TearDown();
    }
    // A layout whose section 5 holds nine values, the ninth the tax-2 switch.
    void Layout(const QString& name, const QString& noMostrar, const QString& header = "[*5*]") {
        // The header sits at index 2 and v1 to v8 at 3 to 10, so noMostrar lands at index 11. The
        // lines after it let a test see whether a rewrite disturbs its surroundings.
        QStringList l{"[*4*]", "x", header};
        for (int i = 1; i <= 8; ++i) l << QString("v%1").arg(i);
        l << noMostrar << "after" << "[*6*]" << "z";
        // A failed ASSERT returns from this helper only; the test that called it goes on with the
        // failure recorded.
        ASSERT_TRUE(files::WriteLines(PathOf(name), l));
    }
    QStringList Lineas(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    // Every layout of both sides printing the surcharge.
    void Todas_Imprimen() {
        // A "0" in the switch means the surcharge is printed. Tests call this first and then hide
        // chosen layouts, so the assistant's answer depends on those alone.
        for (const char* f : {"ConfImpFact.ini", "ConfImpAlb.ini", "ConfImpPres.ini", "ConfImpReps.ini",
                              "ConfImpCompras.ini", "ConfImpACompra.ini", "ConfImpPeds.ini"})
            Layout(f, "0");
    }
};

TEST_F(Recargo, LayoutTellsWhetherItPrintsTheSurcharge) {
    // The ninth line after the header decides, blanks around it ignored. With fewer lines the last
    // one does: after "[*5*]", "0", "1" the final "1" hides. Without section 5, or with nothing
    // after its header, the surcharge counts as printed.
    const struct { const char* name; QStringList lines; bool prints; } casos[] = {
        {"hidden", {"[*5*]", "1", "2", "3", "4", "5", "6", "7", "8", " 1 "}, false},
        {"shown", {"[*5*]", "1", "2", "3", "4", "5", "6", "7", "8", "0"}, true},
        {"indented header", {"  [*5*] ", "1", "2", "3", "4", "5", "6", "7", "8", "1"}, false},
        {"no section 5", {"[*4*]", "1", "1", "1", "1", "1", "1", "1", "1", "1"}, true},
        {"short: last line decides", {"[*5*]", "0", "1"}, false},
        {"header last", {"x", "[*5*]"}, true},
    };
    // The same file name is rewritten for each case, so an answer remembered from the case before
    // would fail here.
    for (const auto& c : casos) {
        ASSERT_TRUE(files::WriteLines(PathOf("L.ini"), c.lines));
        EXPECT_EQ(frmConfImp().Imprime_Recargo_Equivalencia("L.ini"), c.prints) << c.name;
    }
    EXPECT_TRUE(frmConfImp().Imprime_Recargo_Equivalencia("Missing.ini"));
}

TEST_F(Recargo, SwitchingOnWritesZeroInPlaceAndNothingElse) {
    Layout("ConfImpFact.ini", "1");
    const QStringList antes = Lineas("ConfImpFact.ini");
    EXPECT_FALSE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpFact.ini"));
    frmConfImp().Escribe_Recargo_Equivalencia("ConfImpFact.ini");
    EXPECT_TRUE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpFact.ini"));
    QStringList esperado = antes;
    // Index 11 is the ninth value of section 5 as Layout writes it; comparing whole lists shows
    // that no other line moved or changed.
    esperado[11] = "0";
    EXPECT_EQ(Lineas("ConfImpFact.ini"), esperado);
    EXPECT_FALSE(QFile::exists(PathOf("Temp.ini"))) << "no scratch file shared by the workstations";

    // No section 5: rewritten unchanged; cut short before the switch: not lengthened.
    ASSERT_TRUE(files::WriteLines(PathOf("B.ini"), {"[*4*]", "1"}));
    frmConfImp().Escribe_Recargo_Equivalencia("B.ini");
    EXPECT_EQ(Lineas("B.ini"), QStringList({"[*4*]", "1"}));
    ASSERT_TRUE(files::WriteLines(PathOf("C.ini"), {"[*5*]", "1", "1"}));
    frmConfImp().Escribe_Recargo_Equivalencia("C.ini");
    EXPECT_EQ(Lineas("C.ini"), QStringList({"[*5*]", "1", "1"}));
    // A missing layout is not created.
    frmConfImp().Escribe_Recargo_Equivalencia("Missing.ini");
    EXPECT_FALSE(QFile::exists(PathOf("Missing.ini")));
}

TEST_F(Recargo, NoWindowWhenMarkedOrWhenEveryLayoutPrints) {
    Todas_Imprimen();
    Layout("ConfImpFact.ini", "1");
    // ConfImpFact.ini hides the surcharge, so without this marker the window would have a reason
    // to open.
    ASSERT_TRUE(files::WriteLines(PathOf("AsistRecV.ini"), {"1"}));
    frmAsistRec().Entrar(true);                 // marker of sales: nothing
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_FALSE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpFact.ini"));

    frmAsistRec().Entrar(false);                // purchases all print: nothing, no marker
    EXPECT_TRUE(ui::Dialogs::Shown().isEmpty());
    EXPECT_FALSE(QFile::exists(PathOf("AsistRecC.ini")));
}

TEST_F(Recargo, OkSwitchesOnTheTickedLayoutsThatHideIt) {
    Todas_Imprimen();
    Layout("ConfImpReps.ini", "1");
    Layout("ConfImpAlb.ini", "1");
    Layout("ConfImpFactB.ini", "1");            // a series' layout is never touched
    // The script runs while Entrar holds the window open, so the state of the boxes has to be
    // checked in here.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Configuración del recargo de equivalencia");
        EXPECT_FALSE(f.Ctl<QGroupBox>("Frame1")->isHidden());
        EXPECT_TRUE(f.Ctl<QGroupBox>("Frame2")->isHidden());
        // All four boxes start ticked, but just the ones whose layout hides the surcharge can be
        // changed: Check2 for ConfImpAlb.ini and Check8 for ConfImpReps.ini.
        const struct { const char* box; bool enabled; } cajas[] = {
            {"Check1", false}, {"Check2", true}, {"Check3", false}, {"Check8", true}};
        for (const auto& c : cajas) {
            EXPECT_TRUE(f.Ctl<QCheckBox>(c.box)->isChecked()) << c.box;
            EXPECT_EQ(f.Ctl<QCheckBox>(c.box)->isEnabled(), c.enabled) << c.box;
        }
        f.Ctl<QCheckBox>("Check2")->setChecked(false);   // delivery notes keep hiding it
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    frmAsistRec().Entrar(true);
    // Had the window not opened, the expectations inside the script would not have run and could
    // not have failed; this line catches that.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    EXPECT_TRUE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpReps.ini"));
    EXPECT_FALSE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpAlb.ini"));
    EXPECT_FALSE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpFactB.ini"));
    EXPECT_FALSE(QFile::exists(PathOf("AsistRecV.ini")));
}

TEST_F(Recargo, LeavingChangesNoLayoutButKeepsTheDoNotAskAnswer) {
    Todas_Imprimen();
    Layout("ConfImpPeds.ini", "1");
    Layout("ConfImpFact.ini", "1");             // the other side is not asked
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_TRUE(f.Ctl<QGroupBox>("Frame1")->isHidden());
        EXPECT_FALSE(f.Ctl<QGroupBox>("Frame2")->isHidden());
        EXPECT_TRUE(f.Ctl<QCheckBox>("Check7")->isEnabled());
        EXPECT_FALSE(f.Ctl<QCheckBox>("Check5")->isEnabled());
        // Check4 holds the do-not-ask answer. It is stored even though Command7 leaves the layouts
        // as they are.
        f.Ctl<QCheckBox>("Check4")->setChecked(true);
        f.Ctl<QPushButton>("Command7")->click();
    });
    frmAsistRec().Entrar(false);
    EXPECT_FALSE(frmConfImp().Imprime_Recargo_Equivalencia("ConfImpPeds.ini"));
    EXPECT_EQ(Lineas("AsistRecC.ini"), QStringList({"1"}));
    EXPECT_FALSE(QFile::exists(PathOf("AsistRecV.ini")));
    frmAsistRec().Entrar(false);                // marked: not asked again
    // The one window counted is that of the first call; ConfImpPeds.ini still hides the surcharge,
    // so the marker is what stops a second.
    EXPECT_EQ(ui::Dialogs::Shown().size(), 1);
}

}  // namespace
