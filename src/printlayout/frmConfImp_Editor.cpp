// The page-layout editor: six tabs of fields bound to the layout values, a
// scaled preview of the page, and the save with the side files.

#include "printlayout/frmConfImp.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "common/frmFoto.h"
#include "printlayout/frmCodBar.h"
#include "printlayout/frmFuentes.h"
#include "settings/frmFijaSerie.h"
#include "settings/frmPais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFrame>
#include <QTabBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QPointer>
#include <QApplication>
#include <climits>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// How a field is stored in its value.
enum class ConfImpForma {
    Texto,       // as typed
    Numero,      // decimal
    Pie,         // footer: line breaks stored as "^"
    Logo,        // lblRuta's caption
    DosCasillas, // chLogo, chHoja1: two digits
    DosNumeros,  // X "@" phone X
    TfnoResena,  // number X + phone caption, "@" for none
    FechaTfno,   // date X, "@" when the phone shows
    XResena,     // X + caption
    YOculto,     // Y, "@" when the show box is not ticked
    Recuadro,    // digit of chRecCliente + caption
    Casilla,     // check: 1 = not printed
    AnchoResena, // width "*" caption
    Estilo,      // Combo1
    Opcion,      // optMostrarMObra
};

// Where the value lies: k, N + k or N + M + k.
enum class ConfImpBase { Fija, N, NM };

// Binds one value of the layout to its controls. The entry's index in the table is the field
// number that Guarda_Campo and Posicion take, and the control names are looked up at run time, so
// they must match the object names Build gives.
struct ConfImpCampo {
    ConfImpBase base;
    // Counted from 1 and added to the base. With N = 4 and M = 2, the entry NM 55 (Tabla X) lies
    // at position 4 + 2 + 55 = 61, and the entry N 16 at position 20.
    int desplazamiento;
    ConfImpForma forma;
    const char* control;
    // Must be an empty string, not a null pointer, when there is no second control: the code tests
    // its first character.
    const char* control2;   // second control of a combined value, or ""
    // The value -1 means no panel: the control is then a child of the window itself and gets no
    // row in a grid, as with Combo1.
    int pestana;            // panel index 0 to 5
    const char* titulo;     // the field's name in the window and in messages
};

// Every bound field, in file order.
const ConfImpCampo kConfImpCampos[] = {
    {ConfImpBase::Fija, 1, ConfImpForma::Logo, "lblRuta", "", 0, "Logotipo"},
    {ConfImpBase::Fija, 2, ConfImpForma::DosCasillas, "chLogo", "chHoja1", 0, "No mostrar logotipo."},
    {ConfImpBase::Fija, 3, ConfImpForma::Numero, "txtLogoIniH", "", 0, "Logotipo X"},
    {ConfImpBase::Fija, 4, ConfImpForma::Numero, "txtLogoAncho", "", 0, "Logotipo ancho"},
    {ConfImpBase::Fija, 5, ConfImpForma::Numero, "txtLogoIniY", "", 0, "Logotipo Y"},
    {ConfImpBase::Fija, 6, ConfImpForma::Numero, "txtLogoAlto", "", 0, "Logotipo alto"},
    {ConfImpBase::N, 8, ConfImpForma::Numero, "txtEmpresaIniX", "", 0, "Datos empresa X"},
    {ConfImpBase::N, 9, ConfImpForma::Numero, "txtEmpresaIniY", "", 0, "Datos empresa Y"},
    {ConfImpBase::N, 10, ConfImpForma::Pie, "txtPie", "", 0, "Pie de Página"},
    {ConfImpBase::N, 11, ConfImpForma::Texto, "txtTitulo", "", 1, "Nombre Impreso"},
    {ConfImpBase::N, 12, ConfImpForma::DosNumeros, "txtTitIniX", "txtTfnoIniX", 1, "Nombre X / Teléfono X"},
    {ConfImpBase::N, 13, ConfImpForma::DosNumeros, "txtTitIniY", "txtTfnoIniY", 1, "Nombre Y / Teléfono Y"},
    {ConfImpBase::N, 14, ConfImpForma::Texto, "txtResNumero", "", 1, "Reseña número"},
    {ConfImpBase::N, 15, ConfImpForma::Texto, "txtResFecha", "", 1, "Reseña fecha"},
    {ConfImpBase::N, 16, ConfImpForma::TfnoResena, "txtNumeroIniX", "txtResTfno", 1, "Número X / Reseña teléfono"},
    {ConfImpBase::N, 17, ConfImpForma::FechaTfno, "txtFechaIniX", "chTfno", 1, "Fecha X / Mostrar teléfono"},
    {ConfImpBase::N, 18, ConfImpForma::Numero, "txtNumeroIniY", "", 1, "Número Y"},
    {ConfImpBase::N, 19, ConfImpForma::Numero, "txtFechaIniY", "", 1, "Fecha Y"},
    {ConfImpBase::N, 20, ConfImpForma::XResena, "txtNombreIniX", "txtResNombre", 1, "Cliente X / Reseña"},
    {ConfImpBase::N, 21, ConfImpForma::XResena, "txtDireccionIniX", "txtResDireccion", 1, "Dirección X / Reseña"},
    {ConfImpBase::N, 22, ConfImpForma::XResena, "txtPoblacionIniX", "txtResPoblacion", 1, "Población X / Reseña"},
    {ConfImpBase::N, 23, ConfImpForma::XResena, "txtProvinciaIniX", "txtResProvincia", 1, "Provincia X / Reseña"},
    {ConfImpBase::N, 24, ConfImpForma::YOculto, "txtNombreIniY", "chNombre", 1, "Cliente Y / Mostrar"},
    {ConfImpBase::N, 25, ConfImpForma::YOculto, "txtDireccionIniY", "chDireccion", 1, "Dirección Y / Mostrar"},
    {ConfImpBase::N, 26, ConfImpForma::YOculto, "txtPoblacionIniY", "chPoblacion", 1, "Población Y / Mostrar"},
    {ConfImpBase::N, 27, ConfImpForma::YOculto, "txtProvinciaIniY", "chProvincia", 1, "Provincia Y / Mostrar"},
    {ConfImpBase::N, 28, ConfImpForma::Texto, "txtResCif", "", 1, "Reseña C.I.F."},
    {ConfImpBase::N, 29, ConfImpForma::Numero, "txtCifIniX", "", 1, "C.I.F. X"},
    {ConfImpBase::N, 30, ConfImpForma::YOculto, "txtCifIniY", "chCif", 1, "C.I.F. Y / Mostrar"},
    {ConfImpBase::N, 31, ConfImpForma::Recuadro, "chRecCliente", "txtResCli", 1, "Recuadrar cliente"},
    {ConfImpBase::N, 32, ConfImpForma::Texto, "txtResTipo", "", 4, "Reseña Kms."},
    {ConfImpBase::N, 33, ConfImpForma::Texto, "txtResMarca", "", 4, "Reseña marca"},
    {ConfImpBase::N, 34, ConfImpForma::Texto, "txtResModelo", "", 4, "Reseña modelo"},
    {ConfImpBase::N, 35, ConfImpForma::Texto, "txtResSerie", "", 4, "Reseña matrícula"},
    {ConfImpBase::N, 36, ConfImpForma::Numero, "txtTipoIniX", "", 4, "Kms. X"},
    {ConfImpBase::N, 37, ConfImpForma::Numero, "txtMarcaIniX", "", 4, "Marca X"},
    {ConfImpBase::N, 38, ConfImpForma::Numero, "txtModeloIniX", "", 4, "Modelo X"},
    {ConfImpBase::N, 39, ConfImpForma::Numero, "txtSerieIniX", "", 4, "Matrícula X"},
    {ConfImpBase::N, 40, ConfImpForma::Numero, "txtTipoIniY", "", 4, "Kms. Y"},
    {ConfImpBase::N, 41, ConfImpForma::Numero, "txtMarcaIniY", "", 4, "Marca Y"},
    {ConfImpBase::N, 42, ConfImpForma::Numero, "txtModeloIniY", "", 4, "Modelo Y"},
    {ConfImpBase::N, 43, ConfImpForma::Numero, "txtSerieIniY", "", 4, "Matrícula Y"},
    {ConfImpBase::N, 44, ConfImpForma::Casilla, "chAparato", "", 4, "No Mostrar datos del vehículo"},
    {ConfImpBase::N, 45, ConfImpForma::Texto, "txtResAveria", "", 4, "Reseña avería"},
    {ConfImpBase::N, 46, ConfImpForma::Texto, "txtResRep", "", 4, "Reseña reparación"},
    {ConfImpBase::N, 47, ConfImpForma::Numero, "txtAveriaIniX", "", 4, "Avería X"},
    {ConfImpBase::N, 48, ConfImpForma::Numero, "txtRepIniX", "", 4, "Reparación X"},
    {ConfImpBase::N, 49, ConfImpForma::Numero, "txtAveriaIniY", "", 4, "Avería Y"},
    {ConfImpBase::N, 50, ConfImpForma::Numero, "txtRepIniY", "", 4, "Reparación Y"},
    {ConfImpBase::N, 51, ConfImpForma::Casilla, "chAveria", "", 4, "No Mostrar avería"},
    {ConfImpBase::NM, 53, ConfImpForma::Numero, "txtConformidadIniX", "", 4, "Conformidades X"},
    {ConfImpBase::NM, 54, ConfImpForma::Numero, "txtConformidadIniY", "", 4, "Conformidades Y"},
    {ConfImpBase::NM, 55, ConfImpForma::Numero, "txtLinIniX", "", 2, "Tabla X"},
    {ConfImpBase::NM, 56, ConfImpForma::Numero, "txtLinAncho", "", 2, "Tabla ancho"},
    {ConfImpBase::NM, 57, ConfImpForma::Numero, "txtLinIniY", "", 2, "Tabla Y"},
    {ConfImpBase::NM, 58, ConfImpForma::Numero, "txtLinAlto", "", 2, "Tabla alto"},
    {ConfImpBase::NM, 59, ConfImpForma::Numero, "txtCodAncho", "", 2, "Código ancho"},
    {ConfImpBase::NM, 60, ConfImpForma::Texto, "txtResCodigo", "", 2, "Reseña código"},
    {ConfImpBase::NM, 61, ConfImpForma::Numero, "txtConceptoAncho", "", 2, "Concepto ancho"},
    {ConfImpBase::NM, 62, ConfImpForma::Texto, "txtResConcepto", "", 2, "Reseña concepto"},
    {ConfImpBase::NM, 63, ConfImpForma::Numero, "txtCantidadAncho", "", 2, "Cantidad ancho"},
    {ConfImpBase::NM, 64, ConfImpForma::Texto, "txtResCantidad", "", 2, "Reseña cantidad"},
    {ConfImpBase::NM, 65, ConfImpForma::Numero, "txtImporteAncho", "", 2, "Precio ancho"},
    {ConfImpBase::NM, 66, ConfImpForma::Texto, "txtResImporte", "", 2, "Reseña precio"},
    {ConfImpBase::NM, 67, ConfImpForma::Numero, "txtDescuentoAncho", "", 2, "Descuento ancho"},
    {ConfImpBase::NM, 68, ConfImpForma::Texto, "txtResDescuento", "", 2, "Reseña descuento"},
    {ConfImpBase::NM, 69, ConfImpForma::Texto, "txtResTotal", "", 2, "Reseña total"},
    {ConfImpBase::NM, 70, ConfImpForma::Numero, "txtSep", "", 2, "Separación Entre Líneas"},
    {ConfImpBase::NM, 71, ConfImpForma::Numero, "txtBaseAncho", "", 3, "Base imponible ancho"},
    {ConfImpBase::NM, 72, ConfImpForma::Texto, "txtResBase", "", 3, "Reseña base imponible"},
    {ConfImpBase::NM, 73, ConfImpForma::Casilla, "chBase", "", 3, "No Mostrar base imponible"},
    {ConfImpBase::NM, 74, ConfImpForma::Numero, "txtImp1Ancho", "", 3, "Impuesto 1 ancho"},
    {ConfImpBase::NM, 75, ConfImpForma::Texto, "txtResImp1", "", 3, "Reseña impuesto 1"},
    {ConfImpBase::NM, 76, ConfImpForma::Casilla, "chImp1", "", 3, "No Mostrar impuesto 1"},
    {ConfImpBase::NM, 77, ConfImpForma::Numero, "txtImp2Ancho", "", 3, "Impuesto 2 ancho"},
    {ConfImpBase::NM, 78, ConfImpForma::Texto, "txtResImp2", "", 3, "Reseña impuesto 2"},
    {ConfImpBase::NM, 79, ConfImpForma::Casilla, "chImp2", "", 3, "No Mostrar impuesto 2"},
    {ConfImpBase::NM, 80, ConfImpForma::Numero, "txtRetAncho", "", 3, "Retención ancho"},
    {ConfImpBase::NM, 81, ConfImpForma::Texto, "txtResRet", "", 3, "Reseña retención"},
    {ConfImpBase::NM, 82, ConfImpForma::Casilla, "chRet", "", 3, "No Mostrar retención"},
    {ConfImpBase::NM, 83, ConfImpForma::Numero, "txtTTotalAncho", "", 3, "Total ancho"},
    {ConfImpBase::NM, 84, ConfImpForma::Texto, "txtResTTotal", "", 3, "Reseña total"},
    {ConfImpBase::NM, 85, ConfImpForma::Casilla, "chTTotal", "", 3, "No Mostrar total"},
    {ConfImpBase::NM, 86, ConfImpForma::Numero, "txtMon2IniX", "", 3, "Segunda moneda X"},
    {ConfImpBase::NM, 87, ConfImpForma::Numero, "txtMon2IniY", "", 3, "Segunda moneda Y"},
    {ConfImpBase::NM, 88, ConfImpForma::Casilla, "chMon2", "", 3, "No Mostrar segunda moneda"},
    {ConfImpBase::NM, 89, ConfImpForma::Numero, "txtFPagoIniX", "", 3, "Forma de Pago X"},
    {ConfImpBase::NM, 90, ConfImpForma::Numero, "txtFPagoIniY", "", 3, "Forma de Pago Y"},
    {ConfImpBase::NM, 91, ConfImpForma::AnchoResena, "txtFPagoAncho", "txtResPago", 3, "Forma de Pago ancho / reseña"},
    {ConfImpBase::NM, 92, ConfImpForma::Numero, "txtObsIniX", "", 3, "Observaciones X"},
    {ConfImpBase::NM, 93, ConfImpForma::Numero, "txtObsIniY", "", 3, "Observaciones Y"},
    {ConfImpBase::NM, 94, ConfImpForma::AnchoResena, "txtObsAncho", "txtResObservaciones", 3, "Observaciones ancho / reseña"},
    {ConfImpBase::NM, 95, ConfImpForma::Estilo, "Combo1", "", -1, "Tipo de Impresión"},
    {ConfImpBase::NM, 96, ConfImpForma::Texto, "txtResMObra", "", 5, "Mano de Obra"},
    {ConfImpBase::NM, 97, ConfImpForma::Texto, "txtResHorasMObra", "", 5, "Horas"},
    {ConfImpBase::NM, 98, ConfImpForma::Texto, "txtResPHoraMObra", "", 5, "Prec. Hora"},
    {ConfImpBase::NM, 99, ConfImpForma::Texto, "txtResDtoMObra", "", 5, "% Dto."},
    {ConfImpBase::NM, 100, ConfImpForma::Texto, "txtResTotalMObra", "", 5, "Total"},
    {ConfImpBase::NM, 101, ConfImpForma::Opcion, "optMostrarMObra", "", 5, "Posición Líneas de Mano de Obra"},
};
constexpr int kConfImpNumCampos = int(sizeof(kConfImpCampos) / sizeof(kConfImpCampos[0]));

// Indexed by panel number, not by the order on screen: entry 5, "M. Obra", is the third tab the
// user sees.
const char* const kConfImpPestanas[] = {" Datos empresa", " Cabecera", " Líneas", " Final", " Datos técn.", "M. Obra"};
// The order is part of the file format: the index chosen in Combo1 is what gets stored, so
// "Pre-Impreso" is saved as 3. Moving an entry would change the style of layouts already saved.
const char* const kConfImpEstilos[] = {"Recuadros Sombreados", "Recuadros Sin Sombra", "Recuadros Suavizados", "Pre-Impreso"};

// Ties a kind to its background picture and window title. The text in tipo is also the part of the
// layout's file name after "ConfImp", so it must be spelled as in the files.
struct ConfImpTipoEditor {
    const char* tipo;
    const char* fondo;
    const char* titulo;
};
// Abre_Tipo looks for an exact match, upper and lower case included, and does nothing for a kind
// that is not listed here.
const ConfImpTipoEditor kConfImpEditores[] = {
    {"Alb", "Alb.bmp", "Configurar Impresiones Albaranes"},
    {"ACompra", "ACompra.bmp", "Configurar impresiones de albaranes de compra"},
    {"Compras", "Compras.bmp", "Configurar Impresiones Compras"},
    {"Fact", "Fact.bmp", "Configurar Impresiones Facturas"},
    {"Peds", "Peds.bmp", "Configurar Impresiones Pedidos"},
    {"Pres", "Pres.bmp", "Configurar Impresiones Presupuestos"},
    {"Reps", "Reps.bmp", "Configurar Impresiones Reparaciones"},
};

// Reads a position or size for the preview. Text without a leading number gives 0, so a box that
// is empty while the user retypes it still draws, at the edge of the page.
double ConfImpCm(const QString& v) { return FrmConfImp::Lee_Numero(v); }

}  // namespace

// The scaled page: every block of the layout where it prints.
class ConfImpEditor : public QWidget {
public:
    // The preview keeps no copy of the layout: as a friend of the form it reads editada_ and Fondo
    // at each paint. After a change of values an update() is therefore enough to show them.
    explicit ConfImpEditor(FrmConfImp* form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("Picture1"));
        setMinimumSize(ui::twips(4200), ui::twips(5940));
        setAutoFillBackground(false);
    }

protected:
    // Draws from back to front: white page, background picture, logo, labels, line table, totals.
    // Later blocks cover earlier ones, so the order of the steps matters. All measures are
    // centimetres in the layout and become pixels through escala and pt.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        // The page of the chosen output (the built-in PDF's A4 without
        // printers), in centimetres of its printable area.
        print::PrinterObject& impresora = print::Printer();
        // The printer object is shared with the rest of the program, so its unit is remembered
        // here and put back after measuring. Leaving it in centimetres would change the units for
        // whoever uses it next.
        const int modo = impresora.ScaleMode();
        impresora.SetScaleMode(print::vbCentimeters);
        // The floor of 1 cm keeps the divisions for the scale away from zero if the printer
        // reports no size.
        const double anchoCm = std::max(1.0, impresora.ScaleWidth());
        const double altoCm = std::max(1.0, impresora.ScaleHeight());
        impresora.SetScaleMode(modo);
        // Pixels per centimetre, the smaller of the two ratios so that the whole page fits; the 4
        // pixels are the margin of 2 on each side. A widget of 214 by 604 pixels and a page of 21
        // by 30 cm give 210 / 21 = 10 and 600 / 30 = 20, so 10 is used.
        const double escala = std::min((width() - 4) / anchoCm, (height() - 4) / altoCm);
        const QRectF pagina(2, 2, anchoCm * escala, altoCm * escala);
        p.fillRect(pagina, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(pagina);
        const Disposicion_Impresion& d = form_->editada_;
        // With an unread or empty layout the blank page is all there is to show.
        if (d.Num_Valores() <= 0) return;
        // A position typed beyond the page would otherwise paint over the grey area around it.
        p.setClipRect(pagina);
        auto v = [&d](int pos) { return d.Valor(pos); };
        // Many values glue a number to a caption or a mark. lead gives the number in centimetres
        // and rest gives what follows, so "2.5@" yields 2.5 and "@".
        auto lead = [&](int pos) { return ConfImpCm(FrmConfImp::SoloNumero(v(pos))); };
        auto rest = [&](int pos) { return FrmConfImp::SoloTexto(v(pos)); };
        // N has to be read first, because the place of M depends on it. With N = 4 the company
        // lines are positions 8 to 11 and M is at 56; if M is 2, the conformity lines are 57 and
        // 58 and the next value is at N + M + 53 = 59.
        const int N = int(std::lround(Basico::Val(v(7))));
        const int M = int(std::lround(Basico::Val(v(N + 52))));
        auto pt = [&](double x, double y) { return QPointF(pagina.left() + x * escala, pagina.top() + y * escala); };
        QFont letra(QStringLiteral("Arial"));
        // Letters 0.32 cm high inside labels of 0.45 cm. The floor of 4 pixels keeps the font size
        // valid when the window is very small.
        letra.setPixelSize(std::max(4, int(0.32 * escala)));
        p.setFont(letra);
        const double alto = 0.45;
        // A label of the preview: its caption on its own background colour.
        auto etiqueta = [&](double x, double y, const QString& t, int fondo, double ancho = 0) {
            // Without a given width the label fits its caption: the measured pixels are turned
            // back into centimetres, plus 0.2 of room, and at least 1 cm so that an empty caption
            // still shows as a block. A caption 30 pixels wide at scale 10 gives 3.2 cm.
            const double w = ancho > 0 ? ancho : std::max(1.0, p.fontMetrics().horizontalAdvance(t) / escala + 0.2);
            const QRectF r(pt(x, y), QSizeF(w * escala, alto * escala));
            p.fillRect(r, ui::VbColor(fondo));
            p.drawText(r.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, t);
        };
        // Background of the kind, then the logo, stretched to their boxes.
        const QImage& fondo = Imagen(form_->Fondo, fondoRuta_, fondoFecha_, fondoImagen_);
        // The picture is stretched over 21 by 29.5 cm whatever the printable area is; the clip
        // cuts off what goes beyond the page.
        if (!fondo.isNull()) p.drawImage(QRectF(pt(0, 0), QSizeF(21 * escala, 29.5 * escala)), fondo);
        // Only the first digit hides the logo. The second belongs to the other check box, so the
        // value must not be read whole: "01" means logo shown with the first-page option on, and
        // as a number it would be 1 and hide the logo.
        if (Basico::Val(v(2).left(1)) == 0) {
            const QRectF logo(pt(ConfImpCm(v(3)), ConfImpCm(v(5))), QSizeF(ConfImpCm(v(4)) * escala, ConfImpCm(v(6)) * escala));
            const QImage& imagen = Imagen(v(1), logoRuta_, logoFecha_, logoImagen_);
            if (!imagen.isNull()) p.drawImage(logo, imagen);
            else p.fillRect(logo, ui::VbColor(0xE0E0E0));
        }
        // The company text itself is not drawn, just a block that marks where it starts.
        etiqueta(ConfImpCm(v(N + 8)), ConfImpCm(v(N + 9)), QStringLiteral("Datos Empresa"), 0xC0FFC0);
        etiqueta(0.5, altoCm - 1, v(N + 10), 0xFFFFFF, std::max(1.0, anchoCm - 1));
        // Header: name, number, date, phone, client fields, tax id.
        etiqueta(lead(N + 12), lead(N + 13), v(N + 11), 0xFFE0C0);
        etiqueta(lead(N + 16), ConfImpCm(v(N + 18)), v(N + 14), 0xFFE0C0);
        etiqueta(lead(N + 17), ConfImpCm(v(N + 19)), v(N + 15), 0xFFE0C0);
        if (!rest(N + 17).isEmpty())
            etiqueta(ConfImpCm(rest(N + 12).mid(1)), ConfImpCm(rest(N + 13).mid(1)), QStringLiteral("Teléfono:"), 0xC0E0FF);
        const char* const cliente[] = {"Nombre", "Dirección", "Población", "Provincia"};
        // The four client fields lie in two runs, X with caption at N + 20 to N + 23 and Y with
        // its mark at N + 24 to N + 27. Población, i = 2, takes N + 22 and N + 26. An "@" after
        // the Y hides the field.
        for (int i = 0; i < 4; ++i)
            if (rest(N + 24 + i) != QLatin1String("@"))
                etiqueta(lead(N + 20 + i), lead(N + 24 + i), QString::fromUtf8(cliente[i]), 0xC0E0FF);
        if (rest(N + 30) != QLatin1String("@"))
            etiqueta(ConfImpCm(v(N + 29)), lead(N + 30), QStringLiteral("N.I.F./C.I.F."), 0xC0E0FF);
        // Vehicle and breakdown.
        if (Basico::Val(v(N + 44)) == 0)
            for (int i = 0; i < 4; ++i) etiqueta(ConfImpCm(v(N + 36 + i)), ConfImpCm(v(N + 40 + i)), v(N + 32 + i), 0xE0C0FF);
        // In the switches of this section 1 means not printed, so 0 draws both breakdown labels.
        if (Basico::Val(v(N + 51)) == 0) {
            etiqueta(ConfImpCm(v(N + 47)), ConfImpCm(v(N + 49)), v(N + 45), 0xE0C0FF);
            etiqueta(ConfImpCm(v(N + 48)), ConfImpCm(v(N + 50)), v(N + 46), 0xE0C0FF);
        }
        // The line table: a box, its column lines and captions.
        const double tx = ConfImpCm(v(N + M + 55)), tw = ConfImpCm(v(N + M + 56));
        const double ty = ConfImpCm(v(N + M + 57)), th = ConfImpCm(v(N + M + 58));
        p.setPen(Qt::black);
        p.drawRect(QRectF(pt(tx, ty), QSizeF(tw * escala, th * escala)));
        // Distance from the left side of the table to the start of the column being drawn.
        double borde = 0;
        // Width and caption alternate from N + M + 59 on, so column c = 2 has its width at 63 and
        // its caption at 64. The caption is drawn before the width is added, which puts it inside
        // its own column: with widths 2 and 8, the third caption starts 10 cm into the table.
        for (int c = 0; c < 5; ++c) {
            p.drawText(pt(tx + borde + 0.05, ty + 0.4), v(N + M + 60 + 2 * c));
            borde += ConfImpCm(v(N + M + 59 + 2 * c));
            p.drawLine(pt(tx + borde, ty), pt(tx + borde, ty + th));
        }
        // The last column, the line total, has no stored width: it takes what the other five leave
        // of the table.
        p.drawText(pt(tx + borde + 0.05, ty + 0.4), v(N + M + 69));
        // Totals row under the table, ending at its right edge.
        double total = 0;
        // Each total box is three values, width, caption and "No Mostrar" switch. The widths of
        // the visible boxes are added up first, because the row is aligned by its right end and
        // its start is not known until then.
        for (int c = 0; c < 5; ++c)
            if (Basico::Val(v(N + M + 73 + 3 * c)) != 1) total += ConfImpCm(v(N + M + 71 + 3 * c));
        // With the table at 1 cm and 18 wide, and visible boxes of 4, 3 and 4 cm, the row starts
        // at 1 + 18 - 11 = 8 and ends at 19.
        double x = tx + tw - total;
        for (int c = 0; c < 5; ++c) {
            const int base = N + M + 71 + 3 * c;
            // A hidden box is left out without moving x, so its neighbours close the gap. The test
            // must agree with the one in the sum above, or the row would no longer end at the
            // table's edge.
            if (Basico::Val(v(base + 2)) == 1) continue;
            const double w = ConfImpCm(v(base));
            etiqueta(x, ty + th, v(base + 1), 0xC0FFFF, w);
            p.drawRect(QRectF(pt(x, ty + th), QSizeF(w * escala, alto * escala)));
            x += w;
        }
        if (Basico::Val(v(N + M + 88)) != 1)
            etiqueta(ConfImpCm(v(N + M + 86)), ConfImpCm(v(N + M + 87)), QStringLiteral("Moneda2"), 0xC0FFFF);
        // Payment and remarks blocks.
        for (int base : {N + M + 89, N + M + 92}) {
            // Stored as width, "*", caption: "8.5*Forma de pago:" is a block 8.5 cm wide. The
            // split is at the first "*", so a caption may hold further ones; without any, the
            // whole value is the width and the caption is empty.
            const QString valor = v(base + 2);
            const int estrella = int(valor.indexOf(QLatin1Char('*')));
            QString resena = estrella < 0 ? QString() : valor.mid(estrella + 1);
            while (resena.endsWith(QLatin1Char(' '))) resena.chop(1);
            // The floor of 0.1 matters: etiqueta takes a width of 0 as "fit the caption", which
            // would show a block of at least 1 cm for a width left at zero.
            etiqueta(ConfImpCm(v(base)), ConfImpCm(v(base + 1)), resena, 0xFFC0C0,
                     std::max(0.1, ConfImpCm(estrella < 0 ? valor : valor.left(estrella))));
        }
    }

    // A picture of the data folder, decoded again only when its file changes.
    static const QImage& Imagen(const QString& nombre, QString& ruta, QDateTime& fecha, QImage& imagen) {
        // An empty name means no picture. Clearing the remembered path as well makes the same file
        // load again if its name comes back later.
        if (nombre.isEmpty()) {
            imagen = QImage();
            ruta.clear();
            return imagen;
        }
        const QString r = files::FindExisting(Basico::Ruta_Fichero(nombre));
        const QFileInfo info(r);
        if (!info.exists()) return imagen;   // a missing picture leaves the one shown
        // Every edit repaints the page, so decoding the file each time would slow down typing.
        // Path and modification time decide together: a picture edited in another program shows
        // its new content at the next paint, and a file that does not decode is not tried again
        // until it changes.
        if (r != ruta || info.lastModified() != fecha) {
            imagen = QImage(r);
            ruta = r;
            fecha = info.lastModified();
        }
        return imagen;
    }

private:
    // Not owned; the form builds this widget and must outlive its painting.
    FrmConfImp* form_;
    // Two separate sets of path, date and image, one for the background and one for the logo.
    // Sharing one set would make each paint decode both pictures again.
    QString fondoRuta_, logoRuta_;
    QDateTime fondoFecha_, logoFecha_;
    QImage fondoImagen_, logoImagen_;
};

// A tab's page that scrolls by whole rows: it stops with a whole row at its
// top, its last stop shows the last row whole at its foot, and what would
// show of a row cut at the foot is covered. Its bar is the plain one of the
// main window's area, whose thumb stands out from its track.
class ConfImpHoja : public QScrollArea {
public:
    // The cover is a child of the viewport and not of the page, so it stays at the foot while the
    // page moves under it.
    explicit ConfImpHoja(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        // The area stretches the page to its own size but not below the page's minimum. Limita
        // relies on this: it sets the length of the scroll by setting that minimum.
        setWidgetResizable(true);
        ui::FlatScrollBars(this);
        tapa_ = new QWidget(viewport());
        tapa_->setObjectName(QStringLiteral("tapaFilas"));
        tapa_->setAutoFillBackground(true);
        tapa_->hide();
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { Ajusta(); });
        QObject::connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) { Ajusta(); });
        // A box reached with the keyboard shows whole, after the area has
        // brought it into view its own way.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
            // The signal reports focus changes of the whole application, so those outside this
            // page are dropped here.
            if (!ahora || !widget() || !widget()->isAncestorOf(ahora)) return;
            // The box may be destroyed before the delayed call runs; the guarded pointer is then
            // null and nothing happens.
            QPointer<QWidget> w(ahora);
            QTimer::singleShot(0, this, [this, w] {
                if (w) Muestra_Fila(w);
            });
        });
    }

    // Hides the base method, which is not virtual, so it has to be called through a ConfImpHoja.
    // Through a QScrollArea pointer the page would get no event filter and its stops would not
    // follow changes of layout. The cover is raised because it was created before the page and
    // would lie beneath it.
    void setWidget(QWidget* pagina) {
        QScrollArea::setWidget(pagina);
        pagina->installEventFilter(this);
        tapa_->raise();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        // Limita goes first because it sets the range of the bar, and Ajusta chooses among the
        // stops within that range.
        Limita();
        Ajusta();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The filter sees the event before the page has handled it, so the rows still have their
        // old places. The work waits for the next turn of the event loop, when the grid has been
        // laid out. The event itself is passed on.
        if (o == widget() && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show || e->type() == QEvent::Resize))
            QTimer::singleShot(0, this, [this] {
                Limita();
                Ajusta();
            });
        return QScrollArea::eventFilter(o, e);
    }

private:
    // The first pixel of the row and the one just past its last, so a row's height is abajo -
    // arriba.
    struct Fila {
        int arriba, abajo;
    };
    // The rows of the page's grid that show something, top down, in the
    // page's coordinates.
    QVector<Fila> Filas() const {
        QVector<Fila> filas;
        auto* rejilla = widget() ? qobject_cast<QGridLayout*>(widget()->layout()) : nullptr;
        if (!rejilla) return filas;
        for (int r = 0; r < rejilla->rowCount(); ++r) {
            int arriba = INT_MAX, abajo = INT_MIN;
            for (int c = 0; c < rejilla->columnCount(); ++c) {
                // Null for an empty cell of the grid, which is common: many rows have no third
                // control.
                QLayoutItem* item = rejilla->itemAtPosition(r, c);
                QWidget* w = item ? item->widget() : nullptr;
                // Tests the control's own hidden state and not whether it is visible on screen,
                // since everything on a tab that is not in front counts as not visible and the
                // page would seem to have no rows.
                if (!w || w->isHidden()) continue;
                arriba = std::min(arriba, w->geometry().top());
                abajo = std::max(abajo, w->geometry().bottom() + 1);
            }
            // A row with nothing to show keeps its starting limits and fails the first test. The
            // second one drops a row that overlaps the one before, so the list goes strictly
            // downwards; the searches that stop at the first stop beyond the bar's end depend on
            // that.
            if (arriba < abajo && (filas.isEmpty() || arriba >= filas.last().abajo)) filas.append({arriba, abajo});
        }
        return filas;
    }
    // Where the page stops with row k at its top: half the gap above it.
    static int Parada(const QVector<Fila>& filas, int k) {
        // Stop 0 is the very top, so the page's upper margin shows there. If one row ends at 40
        // and the next begins at 46, the stop for the second is 43. An empty list is also fine for
        // k = 0, since no element is read.
        if (k <= 0) return 0;
        return (filas[k - 1].abajo + filas[k].arriba) / 2;
    }
    // The page as tall as its last stop needs, so that the bar ends there:
    // the first stop from which the whole page shows, never shorter than
    // what its layout needs.
    void Limita() {
        QWidget* pagina = widget();
        if (!pagina || !pagina->layout()) return;
        const QVector<Fila> filas = Filas();
        const int alto = viewport()->height();
        // Asked of the layout and not of the page, whose own minimum is what this method sets.
        // Reading that back would keep the page from ever shrinking again.
        const QSize minimo = pagina->layout()->minimumSize();
        int necesario = minimo.height();
        if (!filas.isEmpty() && minimo.height() > alto) {
            // Looks for the first stop from which the end of the page is in view. With stops at 0,
            // 43, 89 and 135, a view of 200 and a page of 300, the first that reaches 300 is 135;
            // the page is made 335 tall, and the bar then ends exactly at 135.
            int k = 0;
            while (k + 1 < filas.size() && Parada(filas, k) + alto < minimo.height()) ++k;
            necesario = std::max(minimo.height(), Parada(filas, k) + alto);
        }
        // Set only on a real change: a new size brings further resize and layout events, which
        // lead back here, and without the test they could keep following one another.
        if (pagina->minimumSize() != QSize(minimo.width(), necesario)) pagina->setMinimumSize(minimo.width(), necesario);
        // One click on the bar's arrow moves about one row, and Ajusta then settles it on the
        // nearest stop.
        if (filas.size() > 1) verticalScrollBar()->setSingleStep(std::max(1, filas[1].arriba - filas[0].arriba));
    }
    // At a stop, with the row cut at the foot covered.
    void Ajusta() {
        // Moving the bar below emits valueChanged, which calls this method again; the flag makes
        // that inner call return at once.
        if (ajustando_) return;
        ajustando_ = true;
        const QVector<Fila> filas = Filas();
        QScrollBar* barra = verticalScrollBar();
        const int v = barra->value();
        // Nearest stop to where the bar stands: with stops at 0, 43 and 89 and the bar at 60, the
        // distances are 60, 17 and 29, so it goes to 43. On a tie the upper stop stays. Stops
        // beyond the bar's end cannot be reached, and as they increase the search ends at the
        // first one.
        int cerca = 0;
        for (int k = 1; k < filas.size(); ++k) {
            const int p = Parada(filas, k);
            if (p > barra->maximum()) break;
            if (std::abs(p - v) < std::abs(Parada(filas, cerca) - v)) cerca = k;
        }
        // The bar's end is the last stop, whatever a rounding left.
        if (!filas.isEmpty() && Parada(filas, cerca) != v && v != barra->maximum()) barra->setValue(Parada(filas, cerca));
        // Read again, because the bar may just have been moved.
        const int desde = barra->value(), alto = viewport()->height();
        // Foot of the last row that shows whole, measured from the top of the view; -1 while no
        // row fits.
        int hasta = -1;
        for (const Fila& f : filas)
            if (f.arriba >= desde && f.abajo <= desde + alto) hasta = f.abajo - desde;
        bool corta = false;
        for (const Fila& f : filas)
            if (f.arriba < desde + alto && f.abajo > desde + alto) corta = true;
        // Without a whole row in view nothing is covered, since the cover would hide the one row
        // that is partly visible. This happens when the view is lower than a row.
        if (corta && hasta >= 0) {
            // Starts one pixel below the last whole row: in a view of 200 with that row ending at
            // 180, it lies from 181 and is 19 tall.
            tapa_->setGeometry(0, hasta + 1, viewport()->width(), alto - hasta - 1);
            // Colours are taken from the page so that the cover looks like empty page; they are
            // copied at each use because the page's palette may have changed.
            tapa_->setPalette(widget()->palette());
            tapa_->setBackgroundRole(widget()->backgroundRole());
            tapa_->show();
            tapa_->raise();
        } else {
            tapa_->hide();
        }
        ajustando_ = false;
    }
    // Brings the row of a box wholly into view: the stop nearest to the one
    // shown that holds it whole above the cover.
    void Muestra_Fila(QWidget* w) {
        if (!widget() || !widget()->isAncestorOf(w)) return;
        const QVector<Fila> filas = Filas();
        // Both limits are in the page's coordinates, like the rows and the stops, so they do not
        // depend on the present scroll.
        const int y0 = w->mapTo(widget(), QPoint(0, 0)).y(), y1 = y0 + w->height();
        QScrollBar* barra = verticalScrollBar();
        const int alto = viewport()->height();
        int mejor = -1;
        // Tries each stop the bar can reach. For each one it finds the foot of the last row that
        // would show whole, because anything lower would be cut or under the cover, and keeps the
        // stop nearest to the present one that holds the box entirely.
        for (int k = 0; k < filas.size(); ++k) {
            const int p = Parada(filas, k);
            if (p > barra->maximum()) break;
            int hasta = p;
            for (const Fila& f : filas)
                if (f.arriba >= p && f.abajo <= p + alto) hasta = f.abajo;
            if (y0 >= p && y1 <= hasta && (mejor < 0 || std::abs(p - barra->value()) < std::abs(mejor - barra->value())))
                mejor = p;
        }
        // A box taller than the view fits at no stop; the page then stays where it is.
        if (mejor >= 0 && mejor != barra->value()) barra->setValue(mejor);
    }

    QWidget* tapa_ = nullptr;
    // True while Ajusta is moving the bar.
    bool ajustando_ = false;
};

// ------------------------------------------------------------------ building

void FrmConfImp::Build(QWidget* top) {
    // Makes the controls from the field table and gives each its object name, by which loading,
    // storing and saving find it later. Texts and ticks are not filled here: that is done by
    // Carga_Controles, which needs all the controls to exist.
    SetCaption(QStringLiteral("Configuración Impresiones"));
    auto* main = new QHBoxLayout(top);
    auto* izquierda = new QVBoxLayout;
    auto* tabs = new QTabWidget(top);
    tabs->setObjectName(QStringLiteral("Tabs"));
    // Tab captions on a pale orange with a border; the chosen one pale
    // yellow and borderless.
    tabs->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #FFE0C0; border: 1px solid #808080; padding: 3px 10px; }"
        "QTabBar::tab:selected { background: #FFFFC0; border: none; }"));
    QWidget* paneles[6];
    QGridLayout* rejillas[6];
    // Next free row of each panel's grid. Whatever adds a row must advance it, or two controls
    // would share a cell.
    int filas[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        paneles[i] = new QWidget(tabs);
        paneles[i]->setObjectName(QStringLiteral("Picture2_%1").arg(i));
        rejillas[i] = new QGridLayout(paneles[i]);
    }
    // On screen the tabs stand in the order 0, 1, 5, 4, 2, 3. A page taller
    // than the window (a small screen) scrolls inside its tab.
    for (int i : {0, 1, 5, 4, 2, 3}) {
        auto* hoja = new ConfImpHoja(tabs);
        // Named by panel number and not by position, so that Muestra finds a tab whatever its
        // place on screen.
        hoja->setObjectName(QStringLiteral("scrPestana_%1").arg(i));
        hoja->setWidget(paneles[i]);
        tabs->addTab(hoja, QString::fromUtf8(kConfImpPestanas[i]));
    }
    auto fila = [&](int panel, QString titulo, QWidget* a, QWidget* b = nullptr) {
        // A "No Mostrar" box says so itself: its row is headed by what it hides.
        if (qobject_cast<QCheckBox*>(a) && titulo.startsWith(QLatin1String("No Mostrar "))) {
            // Cuts the 11 characters of "No Mostrar " and raises the next letter: "No Mostrar
            // impuesto 1" heads its row as "Impuesto 1". The field's title in messages keeps its
            // full form.
            titulo = titulo.mid(11);
            titulo[0] = titulo[0].toUpper();
        }
        auto* l = new QLabel(titulo, paneles[panel]);
        // Entrar uses these names to hide the captions of the second tax together with their
        // boxes.
        l->setObjectName(QStringLiteral("lbl_") + a->objectName());
        rejillas[panel]->addWidget(l, filas[panel], 0);
        rejillas[panel]->addWidget(a, filas[panel], 1);
        if (b) rejillas[panel]->addWidget(b, filas[panel], 2);
        ++filas[panel];
    };
    QObject* resalte = Basico::Filtro_Resalte(top);
    auto caja = [resalte](QWidget* padre, const char* nombre) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QLatin1String(nombre));
        e->installEventFilter(resalte);
        return e;
    };
    auto casilla = [](QWidget* padre, const char* nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, padre);
        c->setObjectName(QLatin1String(nombre));
        return c;
    };

    // Company text and conformity text: multi-line, read by the save.
    auto* txtEmpresa = new QPlainTextEdit(paneles[0]);
    txtEmpresa->setObjectName(QStringLiteral("txtEmpresa"));
    fila(0, QStringLiteral("Datos empresa (razón social, calle, c.postal ...):"), txtEmpresa);
    auto* txtConformidad = new QPlainTextEdit(paneles[4]);
    txtConformidad->setObjectName(QStringLiteral("txtConformidad"));
    // Hidden but needed: it carries the conformity lines from loading to saving. Without it the
    // save would have nothing to write back in their place.
    txtConformidad->hide();

    // Made before the loop because the table's Estilo entry refers to this same box, while its
    // place is on the line below the tabs.
    auto* combo1 = new QComboBox(top);
    combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char* e : kConfImpEstilos) combo1->addItem(QString::fromUtf8(e));

    for (int i = 0; i < kConfImpNumCampos; ++i) {
        const ConfImpCampo& c = kConfImpCampos[i];
        const int panel = c.pestana;
        QWidget* padre = panel >= 0 ? paneles[panel] : top;
        QWidget* a = nullptr;
        QWidget* b = nullptr;
        const QString titulo = QString::fromUtf8(c.titulo);
        switch (c.forma) {
        case ConfImpForma::Logo: {
            auto* l = new QLabel(padre);
            l->setObjectName(QStringLiteral("lblRuta"));
            a = l;
            break;
        }
        case ConfImpForma::Pie: {
            auto* m = new QPlainTextEdit(padre);
            m->setObjectName(QLatin1String(c.control));
            m->setMaximumHeight(ui::twips(900));
            a = m;
            break;
        }
        case ConfImpForma::DosCasillas:
            a = casilla(padre, c.control, QStringLiteral("No mostrar logotipo."));
            b = casilla(padre, c.control2,
                        QStringLiteral("Mostrar los datos de la empresa y del cliente sólo en la primera página."));
            break;
        case ConfImpForma::Casilla:
            a = casilla(padre, c.control, QStringLiteral("No Mostrar"));
            break;
        case ConfImpForma::FechaTfno:
        case ConfImpForma::YOculto:
            a = caja(padre, c.control);
            b = casilla(padre, c.control2, c.forma == ConfImpForma::FechaTfno ? QStringLiteral("Teléfono")
                                                                             : QStringLiteral("Mostrar"));
            break;
        case ConfImpForma::Recuadro:
            a = casilla(padre, c.control, QStringLiteral("Recuadrar cliente"));
            b = caja(padre, c.control2);
            break;
        case ConfImpForma::Estilo:
            a = combo1;
            break;
        // The two buttons exclude each other because they share this parent. No widget bears the
        // table's name "optMostrarMObra" itself; loading and storing look for the buttons by that
        // name followed by 0 or 1, which is also the value stored.
        case ConfImpForma::Opcion: {
            auto* grupo = new QWidget(padre);
            auto* h = new QHBoxLayout(grupo);
            h->setContentsMargins(0, 0, 0, 0);
            auto* o0 = new QRadioButton(QStringLiteral("Mostrar al Inicio"), grupo);
            o0->setObjectName(QStringLiteral("optMostrarMObra0"));
            auto* o1 = new QRadioButton(QStringLiteral("Mostrar al Final"), grupo);
            o1->setObjectName(QStringLiteral("optMostrarMObra1"));
            h->addWidget(o0);
            h->addWidget(o1);
            a = grupo;
            break;
        }
        default:
            // The forms made of plain text boxes: one box, or two when the table names a second
            // control.
            a = caja(padre, c.control);
            if (c.control2[0]) b = caja(padre, c.control2);
            break;
        }
        // These fields have no place in the window but are still created, so that their values go
        // through loading and storing like the rest and a save keeps them.
        const bool oculto = QByteArray(c.control).startsWith("txtConformidad") || QByteArray(c.control).startsWith("txtMon2") ||
                            QByteArray(c.control) == "chMon2";
        if (panel >= 0 && !oculto && c.forma == ConfImpForma::DosCasillas) {
            // Two check boxes that say what they do: no caption beside them,
            // the long one on a line of its own.
            rejillas[panel]->addWidget(a, filas[panel]++, 1, 1, 3);
            rejillas[panel]->addWidget(b, filas[panel]++, 1, 1, 3);
        } else if (panel >= 0 && !oculto) {
            fila(panel, titulo, a, b);
        }
        else if (oculto) {
            a->hide();
            if (b) b->hide();
        }
        // A figure of a few digits takes a box of its size, not the column's.
        if (c.forma == ConfImpForma::Numero) a->setMaximumWidth(ui::twips(1200));
        // Every edit stores its value and redraws.
        auto guarda = [this, i] { Guarda_Campo(i); };
        // The index i is captured by value, so each control stores its own field. Both controls of
        // a combined value call the same handler, which rebuilds the whole value from the two.
        for (QWidget* w : {a, b}) {
            if (!w) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) QObject::connect(e, &QLineEdit::textChanged, top, guarda);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) QObject::connect(m, &QPlainTextEdit::textChanged, top, guarda);
            else if (auto* k = qobject_cast<QCheckBox*>(w)) QObject::connect(k, &QCheckBox::toggled, top, guarda);
            else if (auto* co = qobject_cast<QComboBox*>(w)) QObject::connect(co, &QComboBox::currentIndexChanged, top, guarda);
            else if (c.forma == ConfImpForma::Opcion)
                for (auto* r : w->findChildren<QRadioButton*>()) QObject::connect(r, &QRadioButton::toggled, top, guarda);
        }
    }
    auto* lblRuta = Ctl<QLabel>(QStringLiteral("lblRuta"));
    Q_UNUSED(lblRuta);

    // Kept outside the layout, in the prices file, so it has no entry in the table and no handler;
    // Graba reads it when saving.
    auto* chPrecios = casilla(paneles[2], "chPrecios", QStringLiteral("NO MOSTRAR PRECIOS"));
    rejillas[2]->addWidget(chPrecios, filas[2]++, 1);
    // Also outside the layout values. Its handler keeps franqui up to date while the window is
    // open.
    auto* check1 = casilla(paneles[3], "Check1", QStringLiteral("Trabajar con franquicia"));
    rejillas[3]->addWidget(check1, filas[3]++, 1);
    QObject::connect(check1, &QCheckBox::toggled, top, [this](bool on) { franqui = on ? 1 : 0; });
    // The rows keep to the left: what is left of the page's width goes to
    // an empty last column.
    for (int i = 0; i < 6; ++i) {
        rejillas[i]->setRowStretch(filas[i], 1);
        rejillas[i]->setColumnStretch(3, 1);
    }
    izquierda->addWidget(tabs, 1);

    auto* opciones = new QHBoxLayout;
    auto* lblTipo = new QLabel(QStringLiteral("&Tipo de Impresión:"), top);
    lblTipo->setBuddy(combo1);
    auto* txtCopias = new QLineEdit(top);
    txtCopias->setObjectName(QStringLiteral("txtCopias"));
    txtCopias->installEventFilter(resalte);
    txtCopias->setMaximumWidth(ui::twips(900));
    auto* lblCopias = new QLabel(QStringLiteral("&Núm. copias:"), top);
    lblCopias->setBuddy(txtCopias);
    opciones->addWidget(lblTipo);
    opciones->addWidget(combo1);
    opciones->addWidget(lblCopias);
    opciones->addWidget(txtCopias);
    opciones->addStretch();
    izquierda->addLayout(opciones);
    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& texto, const QString& consejo) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(consejo);
        return b;
    };
    auto* Command1 = boton("Command1", QStringLiteral("Ruta Logotipo"), QStringLiteral("Elegir la imagen del logotipo"));
    auto* Command7 = boton("Command7", QStringLiteral("Configurar colores y tipos de letra"),
                           QStringLiteral("Tipos de letra y colores de cada elemento impreso"));
    auto* Command6 = boton("Command6", QStringLiteral("Configuración código de barras del documento"),
                           QStringLiteral("Imprimir también el número del documento como código de barras"));
    auto* Command5 = boton("Command5", QStringLiteral("Editar imagen de fondo"), QStringLiteral("Abrir la imagen de fondo del documento"));
    auto* command2 = boton("command2", QStringLiteral("Aceptar"), QStringLiteral("Grabar la configuración y salir (F6)"));
    auto* Command3 = boton("Command3", QStringLiteral("Salir"), QStringLiteral("Salir sin grabar (Esc)"));
    rejillas[0]->addWidget(Command1, filas[0]++, 1);
    botones->addWidget(Command7);
    botones->addWidget(Command6);
    botones->addWidget(Command5);
    botones->addStretch();
    izquierda->addLayout(botones);
    // Accept and leave on the line of the print style, at the right.
    opciones->addWidget(command2);
    opciones->addWidget(Command3);
    main->addLayout(izquierda, 2);   // the fields whole, the page beside them

    preview_ = new ConfImpEditor(this, top);
    main->addWidget(preview_, 1);

    // The file name is read when the button is pressed, so it is the layout open at that moment
    // and not the one at building time.
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { frmFuentes().Entrar(Fichero); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { frmCodBar().Entrar(Fichero); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] {
        // The picture chooser on the logo's folder and file; its accept
        // writes lblRuta, which stores the path and redraws.
        FrmFoto& foto = frmFoto();
        const QString ruta = Ctl<QLabel>(QStringLiteral("lblRuta"))->text();
        if (!ruta.isEmpty()) foto.SetFolder(SoloDirectorio(ruta));
        foto.SetPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg;"));
        if (!ruta.isEmpty()) foto.SelectFile(SoloArchivo(ruta));
        foto.Tipo = 0;
        foto.BuscaFoto();
        foto.ShowModal();
    });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] {
        const QString ruta = files::FindExisting(Basico::Ruta_Fichero(Fondo));
        if (Fondo.isEmpty() || !files::Exists(ruta)) {
            ui::MsgBox(QStringLiteral("No existe la imagen de fondo ") + Fondo + QStringLiteral("."), ui::vbExclamation);
            return;
        }
        shell::Open(ruta);
    });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Graba(); });
    // Leaves without saving: the edits live in editada_, and the next Entrar reads the file again.
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(15000, 8400);

    // The waiting panel covers the fields of a window that holds a
    // printout's layout; the editor never shows it.
    auto* picture13 = new QFrame(top);
    picture13->setObjectName(QStringLiteral("Picture13"));
    picture13->setFrameShape(QFrame::Box);
    picture13->setAutoFillBackground(true);
    ui::Place(picture13, 0, 0, 10215, 7095);
    auto* label30 = new QLabel(QStringLiteral("Imprimiendo, espere por favor ..."), picture13);
    label30->setObjectName(QStringLiteral("Label30"));
    QFont grande = label30->font();
    grande.setBold(true);
    grande.setPointSizeF(12);
    label30->setFont(grande);
    label30->adjustSize();
    label30->move((picture13->width() - label30->width()) / 2, picture13->height() / 2 - label30->height());
    // Forma is read once, while building, so it must be set before the window is first built;
    // Impresion does so before it calls Widget().
    picture13->setVisible(Forma == 1);
    picture13->raise();
}

void FrmConfImp::Nuevo_Dibuja() {
    // The picture chooser calls this when it closes, also when the layout
    // editor is no longer open.
    if (!boPuede_Dibujar || !preview_ || !IsLoaded()) return;
    // Asks for a repaint instead of painting now, so several changes in a row end in a single
    // drawing.
    preview_->update();
    if (auto* f = Ctl<QCheckBox>(QStringLiteral("Check1"))) {
        // The box only follows franqui here; with its signals blocked, its own handler does not
        // run in answer.
        const QSignalBlocker quieto(f);
        f->setChecked(franqui == 1);
    }
}

// ------------------------------------------------------------------ opening

void FrmConfImp::Abre_Tipo(const QString& tipo) {
    // The steps depend on their order: the kind is checked before the user is asked for a series,
    // the file name is settled before Entrar reads it, and a window already open is closed before
    // the new layout goes in.
    const ConfImpTipoEditor* editor = nullptr;
    for (const ConfImpTipoEditor& e : kConfImpEditores)
        if (tipo == QLatin1String(e.tipo)) editor = &e;
    if (!editor) return;
    const QString serie = frmFijaSerie().Devuelve_Serie();
    // The series becomes part of a file name, so one with unsuitable characters is refused before
    // any file is looked for or created. An empty series is valid and means the kind's own layout.
    if (!serie.isEmpty() && !files::IsSafeFileNamePart(serie)) {
        ui::MsgBox(QStringLiteral("El nombre de la serie no es válido para un fichero."), ui::vbExclamation);
        return;
    }
    Forma = 0;
    Fondo = QString::fromUtf8(editor->fondo);
    // Leaves the name in Fichero: "ConfImpFact.ini" with series B becomes "ConfImpFactB.ini".
    Fichero_Serie(QStringLiteral("ConfImp") + tipo + QStringLiteral(".ini"), serie);
    if (IsLoaded()) Close();
    Entrar();
    // Comes after Entrar because building the window sets the general caption, which would replace
    // this one.
    SetCaption(QString::fromUtf8(editor->titulo) + (serie.isEmpty() ? QString() : QStringLiteral(" - Serie ") + serie));
}

FrmConfImp& FrmConfImp::Impresion(const QString& tipo, const QString& serie) {
    // One holder for the whole program, apart from the editor.
    static FrmConfImp* holder = [] {
        // The constructor that takes a name is protected, so a small derived type is used to reach
        // it.
        struct Holder : FrmConfImp {
            Holder() : FrmConfImp(QStringLiteral("frmConfImpImpresion"), false) {}
        };
        return static_cast<FrmConfImp*>(new Holder());
    }();
    // The same object serves each call: a reference kept from an earlier call shows the layout of
    // the latest one. A printout must take what it needs before another is prepared.
    FrmConfImp& h = *holder;
    h.Forma = 1;
    const QString s = serie.trimmed();
    // A series that cannot be part of a file name is ignored here without a message, and the
    // kind's own layout is used. "Fact" with " B " gives "ConfImpFactB.ini", the blanks having
    // been trimmed.
    h.Fichero = QStringLiteral("ConfImp") + tipo +
                (s.isEmpty() || !files::IsSafeFileNamePart(s) ? QString() : s) + QStringLiteral(".ini");
    int franquicia = 0;
    Leer_Disposicion(h.Fichero, h.editada_, &franquicia);
    h.franqui = franquicia;
    // Must come before Carga_Controles, which finds the controls by name and so needs them built.
    h.Widget();   // built, never shown
    h.Carga_Controles();
    return h;
}

void FrmConfImp::Entrar() {
    int franquicia = 0;
    // Values and franchise switch are read before the controls are filled, since Carga_Controles
    // takes both from the members.
    Leer_Disposicion(Fichero, editada_, &franquicia);
    franqui = franquicia;
    Widget();
    // México prints no second tax.
    const bool mexico = frmPais().Devuelve_Pais() == QStringLiteral("México");
    // Sets the state in both directions, so that the boxes come back if the window is reused under
    // another country. The hidden switch is still in force: Carga_Controles ticks chImp2 for
    // México.
    for (const char* n : {"txtImp2Ancho", "txtResImp2", "chImp2", "lbl_txtImp2Ancho", "lbl_txtResImp2", "lbl_chImp2"})
        if (auto* w = Ctl(QLatin1String(n))) w->setHidden(mexico);
    if (auto* b = Ctl<QPushButton>(QStringLiteral("Command5")))
        b->setText(QStringLiteral("Editar imagen de fondo: fichero ") + Fondo);
    Carga_Controles();
    Muestra(0);
    Basico::Centra_Formulario(*this);
    Show();
}

void FrmConfImp::Muestra(int Index) {
    auto* tabs = Ctl<QTabWidget>(QStringLiteral("Tabs"));
    // A number outside the six panels leaves the present tab in front.
    if (!tabs || Index < 0 || Index > 5) return;
    tabs->setCurrentWidget(Ctl(QStringLiteral("scrPestana_%1").arg(Index)));
}

// ------------------------------------------------------------------ values and controls

int FrmConfImp::Posicion(int campo) const {
    // Recalculated at each call from the edited layout. No field of the table is bound to position
    // 7 or N + 52, so typing in a field does not move the others; the counts change with the save.
    // The result may lie outside the list when the file is short, and whoever indexes with it must
    // check that first.
    const ConfImpCampo& c = kConfImpCampos[campo];
    const int N = int(std::lround(Basico::Val(editada_.Valor(7))));
    if (c.base == ConfImpBase::Fija) return c.desplazamiento;
    if (c.base == ConfImpBase::N) return N + c.desplazamiento;
    const int M = int(std::lround(Basico::Val(editada_.Valor(N + 52))));
    return N + M + c.desplazamiento - 0;
}

void FrmConfImp::Carga_Controles() {
    // Each text set below fires its edit handler, which ends in a redraw. Drawing stays off until
    // all fields are in, so the preview does not show a mixture of old and new values.
    boPuede_Dibujar = false;
    const int N = int(std::lround(Basico::Val(editada_.Valor(7))));
    const int M = int(std::lround(Basico::Val(editada_.Valor(N + 52))));
    // Joins a run of stored lines into one text: with N = 3, the company text is made of positions
    // 8, 9 and 10. A count of 0 gives an empty text.
    auto lineas = [this](int desde, int cuantas) {
        QStringList l;
        for (int i = 0; i < cuantas; ++i) l << editada_.Valor(desde + i);
        return Une_Lineas(l);
    };
    if (auto* e = Ctl<QPlainTextEdit>(QStringLiteral("txtEmpresa"))) e->setPlainText(lineas(8, N));
    if (auto* c = Ctl<QPlainTextEdit>(QStringLiteral("txtConformidad"))) c->setPlainText(lineas(N + 53, M));
    const bool mexico = frmPais().Devuelve_Pais() == QStringLiteral("México");
    for (int i = 0; i < kConfImpNumCampos; ++i) {
        const ConfImpCampo& c = kConfImpCampos[i];
        const int pos = Posicion(i);
        // A short file lacks the last fields; those are passed over, and their controls are left
        // alone.
        if (pos < 1 || pos > editada_.Num_Valores()) continue;
        // A copy, taken before any control is touched. Setting the first control of a pair fires
        // Guarda_Campo, which writes a value made of the new first part and the old second part
        // into the layout; the second part still has to come from the value as it was read.
        const QString v = editada_.Valor(pos);
        QWidget* a = Ctl(QLatin1String(c.control));
        QWidget* b = c.control2[0] ? Ctl(QLatin1String(c.control2)) : nullptr;
        auto pon = [](QWidget* w, const QString& t) {
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(t);
            else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
        };
        auto marca = [](QWidget* w, bool on) {
            if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(on);
        };
        const QString numero = Basico::Numero_SQL(Lee_Numero(v));
        switch (c.forma) {
        case ConfImpForma::Texto: pon(a, v); break;
        case ConfImpForma::Numero: pon(a, numero); break;
        case ConfImpForma::Pie: pon(a, QString(v).replace(QLatin1Char('^'), QLatin1Char('\n'))); break;
        case ConfImpForma::Logo: pon(a, v); break;
        case ConfImpForma::DosCasillas:
            // Two digits, one for each box: "10" hides the logo and "01" sets the first-page
            // option. A value of a single digit is taken as the logo box alone, with the other one
            // off.
            marca(a, v.size() == 2 ? v.at(0) == u'1' : Basico::Val(v) == 1);
            marca(b, v.size() == 2 && v.at(1) == u'1');
            break;
        case ConfImpForma::DosNumeros: {
            const bool viejo = SoloTexto(v).isEmpty();
            pon(a, Basico::Numero_SQL(Lee_Numero(SoloNumero(v))));
            pon(b, viejo ? QString(c.desplazamiento == 12 ? "3.97" : "8.82") : SoloTexto(v).mid(1));
            break;
        }
        case ConfImpForma::TfnoResena: {
            const QString resto = SoloTexto(v);
            pon(a, SoloNumero(v));
            // Three cases: "12.5" has no caption stored and shows the default "Tfno.:", "12.5@"
            // stands for a caption left empty on purpose, and in "12.5Tel." the caption is "Tel.".
            // Storing writes the "@" for an empty box, so that emptiness survives a reload.
            pon(b, resto.isEmpty() ? QStringLiteral("Tfno.:") : resto.trimmed() == QLatin1String("@") ? QString() : resto);
            break;
        }
        case ConfImpForma::FechaTfno:
            pon(a, SoloNumero(v));
            // Here "@" means the phone is shown. In the Y values of the client fields the same
            // mark means the opposite, hidden.
            marca(b, SoloTexto(v) == QLatin1String("@"));
            break;
        case ConfImpForma::XResena:
            pon(a, SoloNumero(v));
            pon(b, SoloTexto(v));
            break;
        case ConfImpForma::YOculto:
            pon(a, SoloNumero(v));
            // No mark means shown, so a plain number such as "4.5" ticks the box and "4.5@" clears
            // it.
            marca(b, SoloTexto(v) != QLatin1String("@"));
            break;
        case ConfImpForma::Recuadro:
            // The first character is the tick and the rest the caption: "1Cliente" gives a ticked
            // box and "Cliente".
            marca(a, Basico::Val(v.left(1)) == 1);
            pon(b, v.mid(1));
            break;
        case ConfImpForma::Casilla:
            // For México the second tax is ticked as not printed whatever the file says. Storing
            // the field then puts "1" in the editor's copy, and the file follows when the user
            // saves.
            marca(a, Basico::Val(v) == 1 || (mexico && QByteArray(c.control) == "chImp2"));
            break;
        case ConfImpForma::AnchoResena: {
            // The inverse of storing: "8.5*Forma de pago:  " gives 8.5 and "Forma de pago:", with
            // the blanks at the end dropped.
            const int estrella = int(v.indexOf(QLatin1Char('*')));
            pon(a, Basico::Numero_SQL(Lee_Numero(estrella < 0 ? v : v.left(estrella))));
            if (estrella >= 0) {
                QString r = v.mid(estrella + 1);
                while (r.endsWith(QLatin1Char(' '))) r.chop(1);
                pon(b, r);
            }
            break;
        }
        case ConfImpForma::Estilo: {
            const int e = int(std::lround(Basico::Val(v)));
            // A style outside 0 to 3 leaves the choice as it is.
            if (auto* co = qobject_cast<QComboBox*>(a); co && e >= 0 && e <= 3) co->setCurrentIndex(e);
            break;
        }
        case ConfImpForma::Opcion: {
            const int o = int(std::lround(Basico::Val(v)));
            if (auto* r = Ctl<QRadioButton>(QStringLiteral("optMostrarMObra%1").arg(o))) r->setChecked(true);
            break;
        }
        }
        // The loaded boxes store their value back, completed (older forms).
        Guarda_Campo(i);
    }
    // Inverted on purpose: the method answers whether prices are shown, and the box says that they
    // are not.
    if (auto* p = Ctl<QCheckBox>(QStringLiteral("chPrecios"))) p->setChecked(!Muestra_Precios(Fichero));
    if (auto* c = Ctl<QLineEdit>(QStringLiteral("txtCopias"))) c->setText(QString::number(Numero_Copias(Fichero)));
    if (auto* f = Ctl<QCheckBox>(QStringLiteral("Check1"))) f->setChecked(franqui == 1);
    // The editor has no control for this colour. It is read here so that Graba can write it back
    // and a save does not lose it. The text is hexadecimal: "&HC0C0C0" becomes 12632256.
    colorTabla_ = int(std::llround(Lee_Numero(Devuelve_Color_Tabla(Fichero))));
    // From here on edits redraw the preview; the call below draws the loaded layout once.
    boPuede_Dibujar = true;
    Nuevo_Dibuja();
}

void FrmConfImp::Guarda_Campo(int campo) {
    // The counterpart of Carga_Controles: rebuilds the stored form of one field from its controls.
    // Both must agree for each form, or a value would change each time it is loaded and saved.
    if (campo < 0 || campo >= kConfImpNumCampos || !IsLoaded()) return;
    const ConfImpCampo& c = kConfImpCampos[campo];
    const int pos = Posicion(campo);
    // Protects the write at the end, which indexes the list directly, and keeps the unused element
    // 0 untouched.
    if (pos < 1 || pos > editada_.Num_Valores()) return;
    QWidget* a = Ctl(QLatin1String(c.control));
    QWidget* b = c.control2[0] ? Ctl(QLatin1String(c.control2)) : nullptr;
    // A missing control or one of another type gives an empty text.
    auto texto = [](QWidget* w) -> QString {
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        return QString();
    };
    auto marcada = [](QWidget* w) {
        auto* k = qobject_cast<QCheckBox*>(w);
        return k && k->isChecked();
    };
    QString v;
    switch (c.forma) {
    case ConfImpForma::Texto:
    case ConfImpForma::Logo: v = texto(a); break;
    case ConfImpForma::Numero: v = Normaliza_Decimales(texto(a)); break;
    case ConfImpForma::Pie:
        v = texto(a);
        // The pair CR LF goes first, so that it counts as one break: "a", CR LF, "b" becomes
        // "a^b". Replacing the single characters first would give "a^^b".
        v.replace(QStringLiteral("\r\n"), QStringLiteral("^"));
        v.replace(QLatin1Char('\n'), QLatin1Char('^'));
        v.replace(QLatin1Char('\r'), QLatin1Char('^'));
        break;
    case ConfImpForma::DosCasillas: v = QString(marcada(a) ? u'1' : u'0') + (marcada(b) ? u'1' : u'0'); break;
    // A position typed with a decimal comma is stored with a point, so the
    // caption glued to it never swallows its decimals.
    case ConfImpForma::DosNumeros: v = Normaliza_Decimales(texto(a)) + QLatin1Char('@') + Normaliza_Decimales(texto(b)); break;
    case ConfImpForma::TfnoResena:
        // An empty caption is marked with "@", because a bare number would be read back as the
        // default "Tfno.:".
        v = Normaliza_Decimales(texto(a)) + (texto(b).isEmpty() ? QStringLiteral("@") : texto(b));
        break;
    case ConfImpForma::FechaTfno: v = Normaliza_Decimales(texto(a)) + (marcada(b) ? QStringLiteral("@") : QString()); break;
    // Number and caption are joined without a separator, as in "1.5Sr.:". That reads back
    // correctly only if the caption does not begin like a number, which Graba checks before
    // saving.
    case ConfImpForma::XResena: v = Normaliza_Decimales(texto(a)) + texto(b); break;
    case ConfImpForma::YOculto: v = Normaliza_Decimales(texto(a)) + (marcada(b) ? QString() : QStringLiteral("@")); break;
    case ConfImpForma::Recuadro: v = QString(marcada(a) ? u'1' : u'0') + texto(b); break;
    case ConfImpForma::Casilla: v = marcada(a) ? QStringLiteral("1") : QStringLiteral("0"); break;
    case ConfImpForma::AnchoResena:
        v = Basico::Numero_SQL(Basico::ParseAmount(texto(a))) + QLatin1Char('*') + texto(b);
        break;
    case ConfImpForma::Estilo:
        // An empty selection has index -1 and is stored as style 0.
        if (auto* co = qobject_cast<QComboBox*>(a)) v = QString::number(std::max(0, co->currentIndex()));
        break;
    case ConfImpForma::Opcion: {
        auto* r1 = Ctl<QRadioButton>(QStringLiteral("optMostrarMObra1"));
        v = r1 && r1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    }
    }
    // Goes to the editor's own copy in memory; the file is not touched until Graba.
    editada_.Valores[pos].Valor = v;
    Nuevo_Dibuja();
}

// ------------------------------------------------------------------ saving

bool FrmConfImp::Graba() {
    if (!IsLoaded()) return false;
    // Asked before any field is checked, so a user without the right gets this one message and the
    // editor stays open.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 8)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para cambiar la configuración."), ui::vbExclamation);
        return false;
    }
    // A text that would read back as something else is refused, naming the field.
    auto cabecera = [](const QString& t) {
        // Recognises the form of a section header. A caption typed as "[*5*]" would be written on
        // its own line and read back as the start of a section, shifting the values that follow.
        return t.size() > 2 && t.startsWith(QStringLiteral("[*")) && t.endsWith(QStringLiteral("*]"));
    };
    auto rechaza = [](const QString& campo, const QString& motivo) {
        // Returns false so that each check can show the message and leave Graba in one statement.
        ui::MsgBox(QStringLiteral("El campo \"") + campo + QStringLiteral("\" ") + motivo, ui::vbExclamation);
        return false;
    };
    for (int i = 0; i < kConfImpNumCampos; ++i) {
        const ConfImpCampo& c = kConfImpCampos[i];
        const QString campo = QString::fromUtf8(c.titulo);
        for (const char* n : {c.control, c.control2}) {
            // Looks at single-line boxes only. The footer may hold line breaks, since they are
            // stored as "^".
            auto* e = n[0] ? Ctl<QLineEdit>(QLatin1String(n)) : nullptr;
            if (!e) continue;
            // The file holds one value per line, so a break inside a value would push all the
            // later ones down by one position.
            if (e->text().contains(QLatin1Char('\n')) || e->text().contains(QLatin1Char('\r')))
                return rechaza(campo, QStringLiteral("no puede contener saltos de línea."));
        }
        const int pos = Posicion(i);
        const QString v = editada_.Valor(pos);
        if (cabecera(v)) return rechaza(campo, QStringLiteral("no puede tener la forma [*...*]."));
        // These two forms glue the caption to the number: X 1.5 with the caption "2 copias" would
        // be stored as "1.52 copias" and read back as 1.52 and " copias". The other pairs need no
        // such check, having a mark, a "*" or a fixed first digit between their parts.
        if (c.forma == ConfImpForma::XResena || c.forma == ConfImpForma::TfnoResena) {
            const auto* r = Ctl<QLineEdit>(QLatin1String(c.control2));
            const QString t = r ? r->text() : QString();
            if (!t.isEmpty() && (t.at(0).isDigit() || t.at(0) == u'.'))
                return rechaza(campo, QStringLiteral("no puede empezar la reseña por un número ni por un punto."));
        }
    }
    Datos_Grabacion_Impresion datos;
    datos.Empresa = Ctl<QPlainTextEdit>(QStringLiteral("txtEmpresa"))->toPlainText();
    datos.Conformidad = Ctl<QPlainTextEdit>(QStringLiteral("txtConformidad"))->toPlainText();
    // Each line of these texts becomes a line of the file, so they are checked one by one and not
    // as a whole.
    for (const QString& l : Corta_Lineas(datos.Empresa) + Corta_Lineas(datos.Conformidad))
        if (cabecera(l)) return rechaza(QStringLiteral("Datos empresa"), QStringLiteral("no puede tener líneas de la forma [*...*]."));
    datos.Franquicia = Ctl<QCheckBox>(QStringLiteral("Check1"))->isChecked() ? 1 : 0;
    datos.Sin_Precios = Ctl<QCheckBox>(QStringLiteral("chPrecios"))->isChecked() ? 1 : 0;
    // Passed on as typed, without checking that it is a number.
    datos.Copias = Ctl<QLineEdit>(QStringLiteral("txtCopias"))->text();
    datos.Color = colorTabla_;
    // The writer takes the layout by reference and may change it, as new company lines alter the
    // count N and move what follows. Working on a copy leaves editada_ and the open controls in
    // agreement if the write fails.
    Disposicion_Impresion copia = editada_;
    if (!Grabar_Disposicion(Fichero, copia, datos)) return false;   // said; the editor keeps its edits
    editada_ = copia;
    Close();
    return true;
}

bool FrmConfImp::KeyPress(int key, Qt::KeyboardModifiers) {
    // Escape and F6 are reported as handled on the press, so that they go no further, but they act
    // on release, in KeyUp. Other keys continue to the fields.
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmConfImp::KeyUp(int key, Qt::KeyboardModifiers) {
    // The result of Graba is not needed here: it closes the window itself when it succeeds, and
    // after a refusal the editor simply stays open.
    return AcceptCancelOnRelease(key, [this] { Graba(); }, false);
}
