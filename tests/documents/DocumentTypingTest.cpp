// Typing into the document window as a clerk does, one key after another
// wherever the focus is: every character lands in the box being typed in,
// whatever the box recomputes meanwhile (the totals move the grid's cursor),
// and the focus stays there.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Vencimientos.h"
#include "settings/MonedaActiva.h"
#include "common/frmYesNoMem.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "workshop/frmAveria.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "documents/EditorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPlainTextEdit>
#include <QTest>

using ui::Dialogs;

namespace {

class DocumentTypingTest : public EditorFixture {
protected:
    DocumentTypingTest() : EditorFixture("Disco de freno", 1000) {}
    // Each key goes where the focus is when it is pressed, as a keyboard's do.
    static void Type(const QString& text) {
        for (const QChar ch : text) QTest::keyClick(Focused(), ch.toLatin1());
    }
    // What the window's boxes hold, by name.
    static QMap<QString, QString> Boxes() {
        QMap<QString, QString> texts;
        for (QWidget* w : W().Widget()->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty()) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(e->parentWidget()))
                texts[w->objectName()] = e->text();
            else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
                texts[w->objectName()] = c->currentText();
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
                texts[w->objectName()] = p->toPlainText();
        }
        return texts;
    }
    // The boxes a clerk can type in: on view, enabled and not read-only.
    static QList<QWidget*> Editable() {
        QList<QWidget*> boxes;
        for (QWidget* w : W().Widget()->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || !w->isVisible() || !w->isEnabled()) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w);
                e && !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget()))
                boxes << e;
            else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable() && c->lineEdit())
                boxes << c;
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && !p->isReadOnly())
                boxes << p;
        }
        return boxes;
    }
};

// A click on each box of the window and two keys: both land in the box, the
// focus stays there and no other box changes but those the box recomputes.
TEST_F(DocumentTypingTest, TwoKeysInEveryBoxOfEveryKindLandInThatBox) {
    const QStringList totales = {"txtBase", "txtImpIva", "txtImpRec", "txtImpRet", "txtTotal", "txtTotPagar"};
    const QMap<QString, QStringList> recalcula = {
        {"txtUds", {"txtTotal_Linea"}},  {"txtPrecio", {"txtTotal_Linea"}}, {"txtDto", {"txtTotal_Linea"}},
        {"txtTotal_Linea", {"txtPrecio"}}, {"txtPorcIva", totales},          {"txtPorcRec", totales},
        {"txtPorcRet", totales},
    };
    for (const char* kind : {"Pres", "Reps", "Alb", "Fact", "Ticket", "Peds", "ACompra", "Compras"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(W().Abre_Tipo(QLatin1String(kind)));
        QApplication::processEvents();
        if (frmAveria().IsLoaded()) frmAveria().Close();   // the repair order's breakdown sheet
        W().Widget()->activateWindow();
        QApplication::processEvents();
        // One line, so that the totals have something to recompute.
        C("cmbCodigo")->setFocus();
        Type("00001");
        for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
        ASSERT_EQ(W().Grid()->Rows(), 2);

        const QList<QWidget*> boxes = Editable();
        QStringList names;
        for (QWidget* box : boxes) names << box->objectName();
        for (const char* name : {"txtNumero", "txtFecha", "cmbClientes", "cmbCodigo", "cmbConcepto", "txtUds",
                                 "txtPrecio", "txtDto", "txtTotal_Linea"})
            EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
        if (QLatin1String(kind) != QLatin1String("Ticket"))
            for (const char* name : {"txtPorcIva", "txtPorcRec", "txtPorcRet", "txtObservaciones", "txtFPago"})
                EXPECT_TRUE(names.contains(QLatin1String(name))) << name;

        for (QWidget* box : boxes) {
            const QString name = box->objectName();
            SCOPED_TRACE(name.toStdString());
            QWidget* target = box;
            if (auto* c = qobject_cast<QComboBox*>(box)) target = c->lineEdit();
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            QApplication::processEvents();
            ASSERT_TRUE(Has(box));
            const QMap<QString, QString> before = Boxes();
            Type("15");
            QApplication::processEvents();
            const QMap<QString, QString> after = Boxes();
            EXPECT_TRUE(Has(box)) << "the focus went to "
                                  << (Focused() ? Focused()->objectName().toStdString() : std::string("no box"));
            EXPECT_TRUE(after[name].contains("15")) << after[name].toStdString();
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (it.key() != name && !recalcula.value(name).contains(it.key()))
                    EXPECT_EQ(it.value(), before[it.key()]) << it.key().toStdString();
            // The box as it was, so that leaving it starts nothing.
            if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(before[name]);
            else if (auto* c = qobject_cast<QComboBox*>(box)) c->setEditText(before[name]);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setPlainText(before[name]);
        }
        EXPECT_EQ(W().Grid()->Rows(), 2);
        W().Close();
    }
}

// The rates typed with the keys are the invoice's: 1,000.00 at 10 % tax and
// 15 % withheld is 1,000.00 + 100.00 - 150.00 = 950.00, on screen and stored.
TEST_F(DocumentTypingTest, RatesTypedIntoAnInvoiceAreTheRatesShownAndStored) {
    QTest::keyClick(MDIPrinc().MainWindow(), Qt::Key_F9);
    ASSERT_TRUE(W().IsLoaded());
    ASSERT_EQ(W().Nombre_Form, "Fact");
    C("cmbClientes")->setFocus();
    Type("Talleres Ruiz");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Has(C("cmbCodigo")));
    Type("00001");
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Return);
    ASSERT_EQ(W().Grid()->Rows(), 2);
    ASSERT_EQ(C<QLineEdit>("txtBase")->text(), "1000.00");

    for (const auto& [name, rate] : {std::pair{"txtPorcIva", "10"}, std::pair{"txtPorcRet", "15"}}) {
        QLineEdit* box = C<QLineEdit>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        ASSERT_TRUE(Has(box));
        QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
        Type(QLatin1String(rate));
        EXPECT_EQ(box->text(), rate);
        EXPECT_TRUE(Has(box));
    }
    EXPECT_EQ(C<QComboBox>("cmbCodigo")->currentText(), "");
    EXPECT_EQ(C<QLineEdit>("txtImpIva")->text(), "100.00");
    EXPECT_EQ(C<QLineEdit>("txtImpRet")->text(), "150.00");
    EXPECT_EQ(C<QLineEdit>("txtTotal")->text(), "950.00");

    Press(Qt::Key_F6);
    EXPECT_EQ(Ano("SELECT Iva || '|' || Retencion FROM GralFact").toString(), "10.0|15.0")
        << Dialogs::LastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(Ano("SELECT TotalMon1 FROM GralFact").toDouble(), 950.0);
    EXPECT_EQ(Ano("SELECT COUNT(*) FROM DetFact").toInt(), 1);
}

}  // namespace
