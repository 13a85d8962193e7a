// "Selección de concepto": candidates added by a caller, the choice written
// into the document editor's entry row, cancelling, accepting on the header.
#include "catalogue/frmVariosArts.h"
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "documents/frmUniversal.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the candidate chooser the way a document editor would: Anade fills its grid, Entrar opens
// it with a heading, and accepting copies the chosen row into the editor's concept and price
// boxes. A lambda queued with QueueModal plays the user, so it has to be queued before Entrar is
// called. The fixture opens the editor first and keeps pointers to its boxes, which the tests read
// once the chooser has closed.
class ArticleChooser : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        ui::Dialogs::Reset();
        // Two article decimals for currency 1.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"),
                                      {"Euros", "Dolares", " 1 ", " 0 ", "2", "3", "2", "2", "E", "$"}));
        // The editor's entry row: its concept, price and units boxes.
        frmUniversal().Show();
        concepto_ = frmUniversal().Ctl<QComboBox>("cmbConcepto");
        ASSERT_NE(concepto_, nullptr);
        precio_ = frmUniversal().Ctl<QLineEdit>("txtPrecio");
        // A box the editor lacks is made here under the name the lookup uses. The editor's widget
        // is its Qt parent and deletes it, so the fixture must not.
        if (!precio_) {
            precio_ = new QLineEdit(frmUniversal().Widget());
            precio_->setObjectName("txtPrecio");
        }
        uds_ = frmUniversal().Ctl<QLineEdit>("txtUds");
        if (!uds_) {
            uds_ = new QLineEdit(frmUniversal().Widget());
            uds_->setObjectName("txtUds");
        }
        // Known starting values: the cancelling test expects exactly "FILTRO" and "0" to be still
        // there afterwards.
        concepto_->setEditText("FILTRO");
        precio_->setText("0");
    }
    void TearDown() override {
        if (frmVariosArts().IsLoaded()) frmVariosArts().Close();
        if (frmUniversal().IsLoaded()) frmUniversal().Close();
        TestEnv::TearDown();
    }
    // With two decimals, 12.5 shows as 12.50 and 1234.567 rounds to 1234.57. The order matters:
    // HABITACULO is added last and so becomes the current row.
    static void Candidatos() {
        frmVariosArts().Anade("Recambio", "FILTRO ACEITE", 12.5);
        frmVariosArts().Anade("Recambio", "FILTRO AIRE", 8);
        frmVariosArts().Anade("Servicio", "FILTRO HABITACULO", 1234.567);
    }
    // sendEvent delivers at once, so the effect of the key can be checked on the next line.
    static void Key(int key) {
        QWidget* w = frmVariosArts().Widget();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    QComboBox* concepto_ = nullptr;
    QLineEdit* precio_ = nullptr;
    QLineEdit* uds_ = nullptr;
};

TEST_F(ArticleChooser, CandidatesShowWithTheirPriceAndTheLastOneIsCurrent) {
    Candidatos();
    ui::Grid* g = frmVariosArts().Grid();
    // Runs while Entrar holds the form open; the Return key at its end is what lets Entrar come
    // back.
    ui::Dialogs::QueueModal([&](ui::Form&) {
        EXPECT_EQ(frmVariosArts().Caption(), "Selección de concepto");
        EXPECT_EQ(frmVariosArts().Ctl<QLabel>("Label2")->text(), "Tres artículos FILTRO");
        // The header row plus three candidates.
        ASSERT_EQ(g->Rows(), 4);
        EXPECT_EQ(g->TextMatrix(0, 1), "Tipo");
        EXPECT_EQ(g->TextMatrix(0, 2), "Concepto");
        EXPECT_EQ(g->TextMatrix(0, 3), "Base");
        EXPECT_EQ(g->TextMatrix(1, 3), "12.50");
        EXPECT_EQ(g->TextMatrix(2, 3), "8.00");
        EXPECT_EQ(g->TextMatrix(3, 1), "Servicio");
        EXPECT_EQ(g->TextMatrix(3, 3), "1234.57");
        // A fifth column exists but has no width, so the user does not see it.
        EXPECT_EQ(g->ColWidth(4), 0);
        EXPECT_EQ(g->Row(), 3);
        Key(Qt::Key_Return);   // Enter at once takes the last candidate
    });
    frmVariosArts().Entrar("Tres artículos FILTRO");
    EXPECT_FALSE(frmVariosArts().IsLoaded());
    EXPECT_EQ(concepto_->currentText(), "FILTRO HABITACULO");
    EXPECT_EQ(precio_->text(), "1234.57");
    // After a choice the units box has the focus, ready for the quantity. focusWidget answers for
    // this window even when it is not the active one.
    EXPECT_EQ(frmUniversal().Widget()->focusWidget(), uds_);
}

TEST_F(ArticleChooser, EachWayOfAcceptingWritesTheChosenRow) {
    // The row counts from 1 for candidates, since 0 is the header.
    struct Case { const char* how; int row; const char* conc; const char* price; };
    const Case cases[] = {{"F6", 1, "FILTRO ACEITE", "12.50"}, {"Aceptar", 2, "FILTRO AIRE", "8.00"},
                          {"double click", 1, "FILTRO ACEITE", "12.50"}};
    for (const Case& c : cases) {
        // Put back in each round: the first and third cases expect the same article, so a leftover
        // value would hide a double click that wrote nothing.
        concepto_->setEditText("FILTRO");
        precio_->setText("0");
        Candidatos();
        ASSERT_EQ(frmVariosArts().Grid()->Rows(), 4) << c.how << ": each use starts from an empty list";
        ui::Dialogs::QueueModal([&](ui::Form&) {
            frmVariosArts().Grid()->SetRow(c.row);
            const QString how = QString::fromLatin1(c.how);
            if (how == "F6") Key(Qt::Key_F6);
            else if (how == "Aceptar") frmVariosArts().Ctl<QPushButton>("cmdOK")->click();
            else emit frmVariosArts().Grid()->DblClick();
        });
        frmVariosArts().Entrar("Elija");
        EXPECT_EQ(concepto_->currentText(), c.conc) << c.how;
        EXPECT_EQ(precio_->text(), c.price) << c.how;
    }
}

TEST_F(ArticleChooser, TheHeaderRowAndCancellingLeaveTheEntryRowAlone) {
    Candidatos();
    // Two steps in one opening: the refused accept must leave the form open, or Escape would have
    // nothing to close.
    ui::Dialogs::QueueModal([&](ui::Form&) {
        frmVariosArts().Grid()->SetRow(0);
        frmVariosArts().Acepta_Articulo();
        EXPECT_TRUE(frmVariosArts().IsLoaded()) << "accepting on the header does nothing";
        Key(Qt::Key_Escape);
        EXPECT_FALSE(frmVariosArts().IsLoaded());
    });
    frmVariosArts().Entrar("Elija");
    EXPECT_EQ(concepto_->currentText(), "FILTRO");
    EXPECT_EQ(precio_->text(), "0");

    // Salir as well.
    Candidatos();
    ui::Dialogs::QueueModal([&](ui::Form&) {
        frmVariosArts().Ctl<QPushButton>("Command7")->click();
    });
    frmVariosArts().Entrar("Elija");
    EXPECT_EQ(concepto_->currentText(), "FILTRO");
    // Proves that both queued lambdas ran; otherwise the unchanged boxes could just mean that the
    // form never opened.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

TEST_F(ArticleChooser, WithTheEditorClosedNothingIsOpenedOrWritten) {
    frmUniversal().Close();
    Candidatos();
    // Accepting must not load the editor again just to write into it. Only IsLoaded is asked
    // afterwards, because the box pointers taken in SetUp belong to a window that is now closed.
    ui::Dialogs::QueueModal([&](ui::Form&) { frmVariosArts().Acepta_Articulo(); });
    frmVariosArts().Entrar("Elija");
    EXPECT_FALSE(frmVariosArts().IsLoaded());
    EXPECT_FALSE(frmUniversal().IsLoaded());
}

}  // namespace
