// Long lists go into a combo in one step and keep its completion.
#include "support/TestEnv.h"

#include "common/Basico_Localizador.h"

#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

using CargaListaTest = TestEnv;

TEST_F(CargaListaTest, AWholeListGoesInAtOnceAndCompletesWhatIsTyped) {
    QComboBox box;
    box.setEditable(true);
    box.setEditText("lo de antes");
    QStringList plates;
    for (int i = 0; i < 30000; ++i) plates << QString("%1BKL").arg(i, 5, 10, QChar('0'));
    QElapsedTimer t;
    t.start();
    Basico::Carga_Lista(&box, plates);
    const qint64 ms = t.elapsed();
    EXPECT_EQ(box.count(), 30000);
    EXPECT_EQ(box.itemText(29999), "29999BKL");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "") << "the box is left empty";
    EXPECT_LT(ms, Budget(1000));

    // Typing the start of a plate completes it from the new list.
    ASSERT_NE(box.completer(), nullptr);
    box.completer()->setCompletionPrefix("1234");
    EXPECT_EQ(box.completer()->currentCompletion(), "12340BKL");

    // A whole text is found among them, as Enter in the box looks it up.
    EXPECT_EQ(box.findText("29999BKL"), 29999);
    EXPECT_EQ(box.findText("29999bkl", Qt::MatchFixedString), 29999) << "without case when asked";
    EXPECT_EQ(box.findText("29999bkl", Qt::MatchFixedString | Qt::MatchCaseSensitive), -1);
    EXPECT_EQ(box.findText("2999"), -1) << "only the whole text";
    EXPECT_EQ(box.findText("999B", Qt::MatchContains), 999) << "other look-ups still work";

    // Filled again (the list changed): the new list alone.
    Basico::Carga_Lista(&box, {"1111AAA", "2222BBB"});
    EXPECT_EQ(box.count(), 2);
    box.completer()->setCompletionPrefix("22");
    EXPECT_EQ(box.completer()->currentCompletion(), "2222BBB");
}

}  // namespace
