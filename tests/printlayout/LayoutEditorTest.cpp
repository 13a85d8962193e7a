// The page-layout editor: opened from its menu item for a kind and series,
// every value in its field, edits written back, the save and its refusals.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "data/Instalacion.h"
#include "data/ModeloConfImp.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"
#include "printlayout/frmFuentes.h"
#include "shell/MDIPrinc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QLayout>
#include <QTest>

namespace {

// Fixture for the layout editor, a single form shared by all the tests and reached through
// frmConfImp(). A test first names a file with Fichero_Serie and then opens the editor with
// Entrar, or goes through the menu, which does both.
class LayoutEditor : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        // The profile is a global that outlives a test. A value left by an earlier one could make
        // Graba refuse to save.
        Basico::Perfil_Actual.clear();
        // The second line is the country, which decides the taxes that the editor offers. It has
        // to be in place before the editor opens; the test for Mexico writes its own.
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
    }
    void TearDown() override {
        // The forms live longer than the test, so they are closed here, the editor before the main
        // window and both before the base class clears up. Only some tests show the main window,
        // hence the question before closing it.
        frmConfImp().Close();
        if (MDIPrinc().IsLoaded()) MDIPrinc().Close();
        TestEnv::TearDown();
    }
    // Opens and closes the database for each statement, so no connection of the test's own remains
    // while the program works with the series. A failed ASSERT leaves this helper, not the test
    // that called it.
    void Ventas(const QString& sql) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql)) << sql.toStdString();
        base.Close();
    }
    template <class T = QLineEdit>
    static T* C(const char* n) { return frmConfImp().Ctl<T>(QLatin1String(n)); }
    QStringList Lines(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
    // Static, so that queued scripts, which capture nothing, can call it as well. The key goes to
    // a control inside the form, and the form is expected to act on it.
    static void Tecla(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
};

TEST_F(LayoutEditor, MenuOpensTheSeriesLayoutWithEveryValueInItsField) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    // Puts the kind's layout into the shared Basico::Valores_Impresion. The last check of this
    // test needs it, to show that opening another layout in the editor leaves those values alone.
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpFact.ini");   // the kind's own file
    MDIPrinc().Muestra();
    QAction* item = MDIPrinc().MainWindow()->menuBar()->findChild<QAction*>("mnuConfImpFact");
    ASSERT_TRUE(item && item->isEnabled());
    // The table is cut down to the unnamed default series and "B", so the choice offered does not
    // depend on the data installed.
    Ventas("DELETE FROM Series");
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 0)");
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The series is asked first.
        auto* series = f.Ctl<QComboBox>("cmbSerie");
        series->setCurrentIndex(series->findText("B"));
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    // trigger runs the menu action to its end, the series dialog included, so the script above
    // must already be queued and the editor is open on the next line.
    item->trigger();
    ASSERT_TRUE(frmConfImp().IsLoaded());
    EXPECT_EQ(frmConfImp().Fichero, "ConfImpFactB.ini");
    EXPECT_EQ(Lines("ConfImpFactB.ini"), Lines("ConfImpFact.ini")) << "made from the kind's file";
    EXPECT_EQ(frmConfImp().Caption(), "Configurar Impresiones Facturas - Serie B");
    EXPECT_EQ(C<QTabWidget>("Tabs")->count(), 6);
    EXPECT_EQ(C<QTabWidget>("Tabs")->tabText(2), "M. Obra");
    EXPECT_EQ(C<QPlainTextEdit>("txtEmpresa")->toPlainText(),
              "NOMBRE DEL TALLER\nDirección\nC.P. Población (Provincia)\nTfno.:             C.I.F.:");
    EXPECT_EQ(C("txtTitulo")->text(), "Factura");
    EXPECT_EQ(C("txtTitIniX")->text(), "11");
    EXPECT_EQ(C("txtTfnoIniX")->text(), "11");
    EXPECT_EQ(C("txtResNombre")->text(), "Cliente:");
    EXPECT_TRUE(C<QCheckBox>("chNombre")->isChecked());
    EXPECT_FALSE(C<QCheckBox>("chTfno")->isChecked());
    EXPECT_EQ(C("txtResPago")->text(), "Forma de pago:");
    EXPECT_EQ(C("txtFPagoAncho")->text(), "9");
    EXPECT_EQ(C<QComboBox>("Combo1")->currentText(), "Recuadros Sombreados");
    EXPECT_TRUE(C<QRadioButton>("optMostrarMObra0")->isChecked());
    EXPECT_EQ(C("txtCopias")->text(), "1");
    // Entry 7 holds the number of company lines, and the lines follow from entry 8, so whatever
    // comes after them moves with that number. With four lines they fill entries 8 to 11, and the
    // title is at 4 + 11 = 15.
    EXPECT_EQ(Basico::Valores_Impresion.value(Basico::Val(Basico::Valores_Impresion.value(7).Valor) + 11).Valor,
              "Factura")
        << "the program's layout in use is the kind's, untouched";
}

TEST_F(LayoutEditor, EditsAreWrittenBackAndSavedWithTheSideFiles) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    // Fichero_Serie chooses the file and Entrar opens the editor on it, so the order matters. An
    // empty series means the kind's own file.
    frmConfImp().Fichero_Serie("ConfImpAlb.ini", "");
    frmConfImp().Entrar();
    // Offsets of the layout as it was opened. N stays at 4 in the checks below even though the
    // company text is cut to two lines first: the positions held by the open editor do not move
    // until it is saved.
    const int N = 4, M = 1;
    C("txtNombreIniX")->setText("12,5");
    C<QCheckBox>("chNombre")->setChecked(false);
    C("txtTitIniX")->setText("7.5");
    C("txtResTfno")->clear();
    C<QCheckBox>("chTfno")->setChecked(true);
    C<QCheckBox>("chRecCliente")->setChecked(true);
    C("txtResCli")->setText("Cliente");
    C<QPlainTextEdit>("txtPie")->setPlainText("Línea 1\nLínea 2");
    C("txtObsAncho")->setText("6,5");
    C<QComboBox>("Combo1")->setCurrentIndex(3);
    C<QRadioButton>("optMostrarMObra1")->setChecked(true);
    C<QPlainTextEdit>("txtEmpresa")->setPlainText("Talleres Ruiz\nMadrid");
    C<QCheckBox>("chPrecios")->setChecked(true);
    C("txtCopias")->setText("2");
    C<QCheckBox>("Check1")->setChecked(true);
    const Disposicion_Impresion& d = frmConfImp().Disposicion();
    // Position and label share one value with nothing between them: "12,5" is turned into 12.5 and
    // "Cliente:" follows directly. That is why a label may not begin with a digit or a point.
    EXPECT_EQ(d.Valor(N + 20), "12.5Cliente:");
    EXPECT_EQ(d.Valor(N + 24), "3.8@");
    EXPECT_EQ(d.Valor(N + 12), "7.5@11");
    EXPECT_EQ(d.Valor(N + 16), "11@");
    EXPECT_EQ(d.Valor(N + 17), "11@");
    // A tick and a text in one value: 1 for the box just ticked, then its label.
    EXPECT_EQ(d.Valor(N + 31), "1Cliente");
    // Line breaks become ^, which keeps a text of several lines in a single value.
    EXPECT_EQ(d.Valor(N + 10), "Línea 1^Línea 2");

    Tecla(C("txtTitulo"), Qt::Key_F6);
    EXPECT_FALSE(frmConfImp().IsLoaded());
    // Reads the saved file back into the shared values, so the checks below are about what reached
    // the disk and not about what the editor held.
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpAlb.ini");
    const int n = 2;   // two company lines now
    auto v = [](int p) { return Basico::Valores_Impresion.value(p).Valor; };
    EXPECT_EQ(v(7), "2");
    EXPECT_EQ(v(8), "Talleres Ruiz");
    // The same value was at 4 + 20 = 24 while editing and is now at 2 + 20 = 22, because two
    // company lines are gone.
    EXPECT_EQ(v(n + 20), "12.5Cliente:") << "stored in its normal form";
    EXPECT_EQ(v(n + M + 94), "6.5*Observaciones:");
    EXPECT_EQ(v(n + M + 95), "3");
    EXPECT_EQ(v(n + M + 101), "1");
    // The box means the opposite of the question: ticked, it keeps the prices from being shown.
    EXPECT_FALSE(frmConfImp().Muestra_Precios("ConfImpAlb.ini"));
    EXPECT_EQ(frmConfImp().Numero_Copias("ConfImpAlb.ini"), 2);
    EXPECT_EQ(frmConfImp().franqui, 1);
}

TEST_F(LayoutEditor, TextsThatWouldReadBackAsSomethingElseAreRefused) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    frmConfImp().Fichero_Serie("ConfImpPres.ini", "");
    frmConfImp().Entrar();
    // Taken after the editor has opened, so that anything written by the opening itself is not
    // counted as a change.
    const QStringList antes = Lines("ConfImpPres.ini");
    // A label that starts with a digit would run into the number before it: 12.5 and "1ª línea"
    // would be stored as "12.51ª línea" and read back as position 12.51. A leading point would be
    // taken into the number in the same way.
    const struct { const char* control; const char* texto; const char* mensaje; } casos[] = {
        {"txtResNombre", "1ª línea", "El campo \"Cliente X / Reseña\" no puede empezar la reseña por un número ni por un punto."},
        {"txtResNombre", ".Nombre", "El campo \"Cliente X / Reseña\" no puede empezar la reseña por un número ni por un punto."},
        {"txtTitulo", "[*3*]", "El campo \"Nombre Impreso\" no puede tener la forma [*...*]."},
    };
    for (const auto& c : casos) {
        const QString anterior = C(c.control)->text();
        C(c.control)->setText(QString::fromUtf8(c.texto));
        EXPECT_FALSE(frmConfImp().Graba()) << c.texto;
        EXPECT_EQ(ui::Dialogs::LastPrompt(), QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(frmConfImp().IsLoaded()) << "the editor stays open with its edits";
        // Puts the good text back, so that the next case is refused for its own fault and not for
        // this one.
        C(c.control)->setText(anterior);
    }
    // The form [*...*] is refused in any field where it makes up a whole line; here it is the
    // second line of the company text.
    C<QPlainTextEdit>("txtEmpresa")->setPlainText("Taller\n[*2*]");
    EXPECT_FALSE(frmConfImp().Graba());
    // The file must be just as it was: a refused save may not leave part of the layout written.
    EXPECT_EQ(Lines("ConfImpPres.ini"), antes) << "nothing written";
    // Esc closes without writing the edits.
    C("txtTitulo")->setText("Otro");
    Tecla(C("txtTitulo"), Qt::Key_Escape);
    EXPECT_FALSE(frmConfImp().IsLoaded());
    EXPECT_EQ(Lines("ConfImpPres.ini"), antes);
    // Opening again reads the file afresh, so the title typed before Esc is gone.
    frmConfImp().Entrar();
    EXPECT_EQ(C("txtTitulo")->text(), "Presupuesto");
    // Without the administration right nothing is saved.
    C<QPlainTextEdit>("txtEmpresa")->setPlainText("Taller");
    // The profile is a row of flags. Only the eighth is off, and that is enough to have the save
    // refused.
    Basico::Perfil_Actual = "1111111011";
    EXPECT_FALSE(frmConfImp().Graba());
    Basico::Perfil_Actual.clear();
    // Nothing but the profile has changed since the refusal, so this proves that the right, and
    // not the text, had stopped it.
    EXPECT_TRUE(frmConfImp().Graba());
}

TEST_F(LayoutEditor, PreviewRedrawsQuickly) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    frmConfImp().Fichero_Serie("ConfImpReps.ini", "");
    frmConfImp().Entrar();
    QWidget* preview = frmConfImp().Ctl<QWidget>("Picture1");
    ASSERT_NE(preview, nullptr);
    // A fixed size keeps the amount of drawing the same from one run to the next.
    preview->resize(400, 560);
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < 20; ++i) {
        // The value changes on each turn, from 9 up to 10.9, so each redraw has a new layout to
        // show. repaint draws before it returns, unlike update, so the drawing falls inside the
        // time measured.
        C("txtLinIniY")->setText(QString::number(9 + i * 0.1));
        preview->repaint();
    }
    const double ms = reloj.elapsed() / 20.0;
    EXPECT_LT(ms, Budget(50)) << ms << " ms per redraw";
    RecordProperty("redraw_ms", int(ms));
    // With this variable set to a file name, the last preview is saved there to be looked at.
    // Without it the test writes no picture.
    const QString imagen = qEnvironmentVariable("GARVENDO_PREVIEW_PNG");
    if (!imagen.isEmpty()) preview->grab().save(imagen);
}

}  // namespace

namespace {

TEST_F(LayoutEditor, BarcodeSettingsAndTheOtherButtons) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    frmConfImp().Fichero_Serie("ConfImpReps.ini", "B");
    frmConfImp().Entrar();
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Configuración código de barras");
        EXPECT_FALSE(f.Ctl<QCheckBox>("chImprimir")->isChecked());
        EXPECT_EQ(f.Ctl<QLineEdit>("txtIniX")->text(), "2");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtAncho")->text(), "6");
        f.Ctl<QCheckBox>("chImprimir")->setChecked(true);
        // These fields do not read numbers as the layout's own do: "2,5" is saved below as "2",
        // whereas "12,5" in the layout becomes 12.5. The height, left empty, is saved as "0".
        f.Ctl<QLineEdit>("txtIniY")->setText("2,5");
        f.Ctl<QLineEdit>("txtAlto")->clear();
        Tecla(f.Ctl<QLineEdit>("txtIniX"), Qt::Key_Return);
    });
    C<QPushButton>("Command6")->click();
    // The file takes the name of the layout with the ending .bar, so each series has its own bar
    // code settings. The lines are the tick, the two start positions, the width and the height.
    EXPECT_EQ(Lines("ConfImpRepsB.bar"), QStringList({" 1 ", "2", "2", "6", "0"}));
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // A new opening has to show the tick read from the file just saved.
        EXPECT_TRUE(f.Ctl<QCheckBox>("chImprimir")->isChecked());
        Tecla(f.Ctl<QLineEdit>("txtIniX"), Qt::Key_Escape);
    });
    C<QPushButton>("Command6")->click();

    // The logo button opens the picture chooser; the fonts button edits the series' fonts file.
    ui::Dialogs::QueueModal([](ui::Form& f) { EXPECT_EQ(f.Name(), "frmFoto"); });
    C<QPushButton>("Command1")->click();
    ui::Dialogs::QueueModal([](ui::Form& f) { EXPECT_EQ(f.Name(), "frmFuentes"); });
    C<QPushButton>("Command7")->click();
    // The fonts file is named after the layout being edited, with "tl" in front, so the series
    // goes along with it.
    EXPECT_EQ(frmFuentes().Fichero, "tlConfImpRepsB.ini");
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

TEST_F(LayoutEditor, APrintoutReadsItsOwnHolderAndTheEditorKeepsItsEdits) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    frmConfImp().Fichero_Serie("ConfImpFact.ini", "");
    frmConfImp().Entrar();
    C("txtTitulo")->setText("Factura sin grabar");
    // A series made of one blank counts as no series, which is why the file below is the kind's
    // own. The holder is a second object of the editor's class, filled from the file on disk, so
    // the title typed above and not saved must not appear in it.
    FrmConfImp& h = FrmConfImp::Impresion("Fact", " ");
    EXPECT_NE(&h, &frmConfImp());
    EXPECT_EQ(h.Forma, 1);
    EXPECT_EQ(h.Fichero, "ConfImpFact.ini");
    EXPECT_FALSE(h.IsVisible()) << "never shown over the user's work";
    // The panel is not hidden although the holder is not on screen: isHidden only tells whether
    // the panel itself was hidden.
    EXPECT_FALSE(h.Ctl("Picture13")->isHidden()) << "the holder carries the waiting panel";
    EXPECT_EQ(h.Ctl<QLabel>("Label30")->text(), "Imprimiendo, espere por favor ...");
    EXPECT_TRUE(frmConfImp().Ctl("Picture13")->isHidden()) << "the editor never shows it";
    EXPECT_EQ(h.Ctl<QLineEdit>("txtTitulo")->text(), "Factura");
    EXPECT_EQ(h.Ctl<QLineEdit>("txtLinIniY")->text(), "9");
    EXPECT_EQ(h.Ctl<QComboBox>("Combo1")->currentText(), "Recuadros Sombreados");
    EXPECT_TRUE(h.Ctl<QRadioButton>("optMostrarMObra0")->isChecked());
    // Filling the holder used controls of the same names, but its own: the editor still has the
    // unsaved title.
    EXPECT_EQ(C("txtTitulo")->text(), "Factura sin grabar");
    EXPECT_EQ(frmConfImp().Forma, 0);
}

TEST_F(LayoutEditor, MexicoShowsNoSecondTax) {
    // Replaces the country written by SetUp, before the editor is opened and reads it.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "México"}));
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    frmConfImp().Fichero_Serie("ConfImpAlb.ini", "");
    frmConfImp().Entrar();
    EXPECT_TRUE(C<QCheckBox>("chImp2")->isHidden());
    EXPECT_TRUE(C("txtImp2Ancho")->isHidden());
    // The box says what is not to be printed, so it has to be ticked though nobody can see it.
    EXPECT_TRUE(C<QCheckBox>("chImp2")->isChecked()) << "tax 2 is not printed";
    EXPECT_FALSE(C("txtImp1Ancho")->isHidden());
}

}  // namespace

namespace {

// What a page of the editor shows: the boxes seen whole, and those cut by
// the page's edges (part seen, part not).
struct VistaHoja {
    // A box with neither its top nor its bottom in view goes into neither list.
    QStringList enteras, cortadas;
};
// Tests two points of each box, one on its top row of pixels and one on its bottom row, and asks
// the viewport which control is there. Both found means whole, just one means cut. It works on
// what is really in view, so it needs no knowledge of the page's rows.
VistaHoja Vista(QScrollArea* hoja) {
    VistaHoja v;
    QWidget* vp = hoja->viewport();
    for (QWidget* w : hoja->widget()->findChildren<QWidget*>()) {
        // Only text boxes and tick boxes are looked at, and those the form has hidden are left
        // out, as they would never be found in view.
        if (!w->isVisibleTo(hoja->widget()) || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w))) continue;
        const auto vista = [&](int y) {
            const QPoint p = w->mapTo(vp, QPoint(3, y));
            QWidget* en = vp->rect().contains(p) ? vp->childAt(p) : nullptr;
            // The control found may be a part inside the box, so a descendant counts too. Anything
            // else lying over the point means that the box is not seen there.
            return en && (en == w || w->isAncestorOf(en));
        };
        const bool arriba = vista(0), abajo = vista(w->height() - 1);
        if (arriba && abajo) v.enteras << w->objectName();
        else if (arriba || abajo) v.cortadas << w->objectName();
    }
    return v;
}

// The thumb of a bar and the lightness of it and of the track beside it.
// The bar's style option, filled as the bar fills its own.
QStyleOptionSlider OpcionBarra(const QScrollBar* bar) {
    // QScrollBar fills such an option in a protected method, which a test cannot call, so it is
    // done by hand. The style works out the thumb from range, page step and position; one left out
    // would give a rectangle that does not match the bar drawn.
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.subControls = QStyle::SC_None;
    o.activeSubControls = QStyle::SC_None;
    o.orientation = bar->orientation();
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    o.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    return o;
}
struct Pulgar {
    QRect pulgar, surco;
    double luz_pulgar = 0, luz_surco = 0;
};
// Asks the style where thumb and track lie, then draws the bar into an image and averages the
// lightness, from 0 to 255, of each. It tells them apart by height alone, so it serves for
// vertical bars.
Pulgar Mide(QScrollBar* bar) {
    const QStyleOptionSlider o = OpcionBarra(bar);
    Pulgar m;
    m.pulgar = bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar);
    m.surco = bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, bar);
    const QImage img = bar->grab().toImage();
    double s1 = 0, s2 = 0;
    int n1 = 0, n2 = 0;
    for (int y = m.surco.top() + 2; y < m.surco.bottom() - 1; ++y)
        for (int x = m.surco.left() + 3; x < m.surco.right() - 2; ++x) {
            const int l = img.pixelColor(x, y).lightness();
            // Rows near the edges of the thumb count for neither, so that borders do not blur the
            // averages. With a thumb from 10 to 60, rows 13 to 57 are thumb, rows up to 8 and from
            // 62 on are track, and those between are skipped.
            if (y > m.pulgar.top() + 2 && y < m.pulgar.bottom() - 2) s1 += l, ++n1;
            else if (y < m.pulgar.top() - 1 || y > m.pulgar.bottom() + 1) s2 += l, ++n2;
        }
    // A thumb that fills the track leaves no track rows, and the average is then 0 instead of a
    // division by zero.
    m.luz_pulgar = n1 ? s1 / n1 : 0;
    m.luz_surco = n2 ? s2 / n2 : 0;
    return m;
}

TEST_F(LayoutEditor, APageScrollsByWholeRowsTheWayItsBarRuns) {
    ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
    MDIPrinc().Muestra();
    frmConfImp().Fichero_Serie("ConfImpFact.ini", "");
    frmConfImp().Entrar();
    auto* tabs = C<QTabWidget>("Tabs");
    // A real click on the sixth tab, so that the page is changed the way a user changes it.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(5).center());
    auto* hoja = C<QScrollArea>("scrPestana_3");
    ASSERT_EQ(tabs->currentWidget(), hoja);
    QScrollBar* bar = hoja->verticalScrollBar();
    // The page settles as the window's events run.
    QTest::qWaitFor([&] { return bar->isVisibleTo(hoja) && bar->maximum() > 0; }, 2000);
    ASSERT_GT(bar->maximum(), 0) << "the page is taller than the window";
    ASSERT_TRUE(bar->isVisibleTo(hoja));
    EXPECT_EQ(C<QLabel>("lbl_chTTotal")->text(), "Total") << "the box says \"No Mostrar\" itself";

    // At the top with its thumb at the top, darker than its track as a thumb is.
    EXPECT_EQ(bar->value(), 0);
    Pulgar m = Mide(bar);
    EXPECT_LE(m.pulgar.top() - m.surco.top(), 1);
    // More than four levels of lightness must lie between them; a smaller difference would be hard
    // to see.
    EXPECT_LT(m.luz_pulgar + 4, m.luz_surco) << "the thumb reads as the track";
    VistaHoja v = Vista(hoja);
    EXPECT_TRUE(v.enteras.contains("txtBaseAncho"));
    EXPECT_TRUE(v.cortadas.isEmpty()) << v.cortadas.join(", ").toStdString();

    // The wheel turned down moves the page down: its first rows go up out of view.
    for (int paso = 1; paso <= 2; ++paso) {
        const int antes = bar->value();
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
        QWheelEvent rueda(QPointF(50, 50), hoja->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(hoja->viewport(), &rueda);
        QTest::qWait(20);
        SCOPED_TRACE(paso);
        EXPECT_GT(bar->value(), antes);
        // The page must sit just where the bar says. If the two ran in opposite directions, or the
        // page lagged behind, this would differ.
        EXPECT_EQ(hoja->widget()->y(), -bar->value());
        v = Vista(hoja);
        // One notch must move at least the whole first row out, and the next check wants the page
        // to stop at the edge of a row, with no box cut.
        EXPECT_FALSE(v.enteras.contains("txtBaseAncho"));
        EXPECT_TRUE(v.cortadas.isEmpty()) << v.cortadas.join(", ").toStdString();
    }

    // The thumb dragged to the bottom shows the last rows, the last one whole.
    m = Mide(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, m.pulgar.center());
    // The pointer goes 40 pixels past the end of the bar, so the thumb is pushed against its limit
    // whatever its length. The thumb is measured again just before, as it has moved with the
    // wheel.
    QTest::mouseMove(bar, QPoint(m.pulgar.center().x(), bar->height() + 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(m.pulgar.center().x(), bar->height() + 40));
    QTest::qWait(20);
    EXPECT_EQ(bar->value(), bar->maximum());
    m = Mide(bar);
    EXPECT_LE(m.surco.bottom() - m.pulgar.bottom(), 1);
    v = Vista(hoja);
    EXPECT_TRUE(v.enteras.contains("Check1")) << "the last row";
    EXPECT_TRUE(v.enteras.contains("txtObsAncho"));
    EXPECT_TRUE(v.cortadas.isEmpty()) << v.cortadas.join(", ").toStdString();

    // Back at the top, Tab walks down the boxes: each one reached shows whole.
    bar->setValue(0);
    // Qt gives no focus widget while the window is inactive, so the window is activated and waited
    // for before any key is sent.
    MDIPrinc().MainWindow()->activateWindow();
    QTest::qWaitForWindowActive(MDIPrinc().MainWindow());
    frmConfImp().SetFocus();
    C("txtBaseAncho")->setFocus();
    // The loop sends its first key to the focus widget without testing for null, so the test must
    // stop here if the focus is not where it should be.
    ASSERT_EQ(QApplication::focusWidget(), C("txtBaseAncho"));
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(5);
        QWidget* foco = QApplication::focusWidget();
        // The walk ends when Tab leaves the page, so 24 is an upper limit and not the number of
        // boxes.
        if (!foco || !hoja->widget()->isAncestorOf(foco)) break;
        v = Vista(hoja);
        // Vista lists only text boxes and tick boxes, so this also requires that each stop of Tab
        // on the page be one of those.
        EXPECT_TRUE(v.enteras.contains(foco->objectName())) << foco->objectName().toStdString();
        EXPECT_TRUE(v.cortadas.isEmpty()) << v.cortadas.join(", ").toStdString();
    }
    // Guards against a walk that ended at once: the loop alone would pass if the first Tab had
    // left the page.
    EXPECT_GT(bar->value(), 0) << "the page followed the focus down";
}

}  // namespace
