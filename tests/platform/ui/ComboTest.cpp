#include "support/TestEnv.h"

#include "platform/ui/Combo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>
#include <QWidget>

namespace {

using ComboTest = TestEnv;

// A box made editable cheaply behaves as one made editable by Qt: typed
// text is completed inline from its list, whatever the case, also after
// its list is replaced by another model; its drop-down list opens and
// picks; a box without completion keeps exactly what is typed. Its
// completion is made when it is first given the focus or typed into.
TEST_F(ComboTest, EditableBoxesCompleteAndPickAsQtsOwn) {
    QWidget top;
    auto* qt = new QComboBox(&top);
    qt->setEditable(true);
    auto* nuestro = new QComboBox(&top);
    ui::HazEditable(nuestro);
    auto* sin = new QComboBox(&top);
    ui::HazEditable(sin, false);
    for (QComboBox* c : {qt, nuestro, sin}) c->addItems({"Alvarez", "Benitez", "Bermudez"});
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    auto typed = [](QComboBox* c, const char* keys) {
        c->setFocus();
        c->lineEdit()->clear();
        QTest::keyClicks(c->lineEdit(), keys);
        return std::pair{c->currentText(), c->lineEdit()->selectedText()};
    };
    EXPECT_EQ(nuestro->completer(), nullptr) << "not used yet";
    for (QComboBox* c : {qt, nuestro}) {
        ASSERT_TRUE(c->isEditable());
        EXPECT_EQ(typed(c, "ber"), std::pair(QString("bermudez"), QString("mudez")));
        ASSERT_NE(c->completer(), nullptr);
        EXPECT_EQ(c->completer()->widget(), c);
        EXPECT_EQ(typed(c, "BEN"), std::pair(QString("BENitez"), QString("itez")));

        // A list given later through another model completes as well.
        c->setModel(new QStringListModel({"Castro", "Cortes"}, c));
        EXPECT_EQ(typed(c, "cor"), std::pair(QString("cortes"), QString("tes")));

        // The drop-down list opens over the list and picks with the keys.
        c->showPopup();
        ASSERT_TRUE(c->view()->isVisible());
        QTest::keyClick(c->view(), Qt::Key_Down);
        QTest::keyClick(c->view(), Qt::Key_Return);
        EXPECT_EQ(c->currentText(), "Cortes");
        EXPECT_EQ(c->currentIndex(), 1);
    }

    ASSERT_TRUE(sin->isEditable());
    EXPECT_EQ(sin->completer(), nullptr);
    EXPECT_EQ(typed(sin, "ber"), std::pair(QString("ber"), QString()));

    // Made editable twice, or its completion taken from an editable box.
    ui::HazEditable(nuestro);
    EXPECT_NE(nuestro->completer(), nullptr);
    ui::HazEditable(qt, false);
    EXPECT_EQ(qt->completer(), nullptr);
    EXPECT_EQ(typed(qt, "cas"), std::pair(QString("cas"), QString()));

    // Typed into without the focus (keys sent to it), a new box gets its
    // completion; one whose completion is taken back before its first use
    // never gets one.
    auto* tecleado = new QComboBox(&top);
    ui::HazEditable(tecleado);
    tecleado->addItems({"Alvarez", "Benitez"});
    tecleado->lineEdit()->clear();
    QTest::keyClicks(tecleado->lineEdit(), "alv");
    ASSERT_NE(tecleado->completer(), nullptr);
    EXPECT_EQ(tecleado->completer()->widget(), tecleado);
    auto* retirado = new QComboBox(&top);
    ui::HazEditable(retirado);
    retirado->addItems({"Alvarez", "Benitez"});
    ui::HazEditable(retirado, false);
    EXPECT_EQ(typed(retirado, "alv"), std::pair(QString("alv"), QString()));
    EXPECT_EQ(retirado->completer(), nullptr);
}

}  // namespace
