// Page printing of the document on screen: the print command, the print
// job with its copies and outputs, the labour lines as printed, the layout
// styles and the continuation page. The page content comes from the line
// tables (frmUniversal_ImprimeTablas.cpp), the header blocks
// (frmUniversal_ImprimeCabecera.cpp) and the totals footer
// (frmUniversal_ImprimeTotales.cpp).

#include "documents/frmUniversal.h"
#include "platform/ui/Dialogs.h"

#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Texto.h"
#include "common/frmYesNoMem.h"
#include "documents/Banderas_Documento.h"
#include "parties/frmClientes.h"
#include "parties/frmProvs.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "printlayout/frmConfImp.h"
#include "printlayout/frmFuentes.h"
#include "settings/frmConfGral.h"
#include "settings/frmPais.h"
#include "utilities/frmEmail.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmSelImp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>

namespace {

// Sets a flag for the life of a scope.
class ImprimeBandera {
public:
    explicit ImprimeBandera(bool& b) : b_(b) { b_ = true; }
    ~ImprimeBandera() { b_ = false; }
private:
    bool& b_;
};

// The leading number of a layout value: blanks skipped, an optional sign,
// digits with "." (or ",") as decimal point; 0 when there is none.
double ImprimeNumero(const QString& texto) {
    int i = 0;
    const int n = int(texto.size());
    while (i < n && texto.at(i).isSpace()) ++i;
    QString t;
    if (i < n && (texto.at(i) == u'-' || texto.at(i) == u'+')) t += texto.at(i++);
    bool punto = false, cifra = false;
    for (; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            t += c;
            cifra = true;
        } else if ((c == u'.' || c == u',') && !punto) {
            t += u'.';
            punto = true;
        } else {
            break;
        }
    }
    if (!cifra) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace

// ------------------------------------------------------------------ layout values

QString FrmUniversal::Imp_Texto(const char* control) {
    if (!impConf_) return QString();
    QWidget* w = impConf_->Ctl(QLatin1String(control));
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return QString();
}

double FrmUniversal::Imp_Num(const char* control) { return ImprimeNumero(Imp_Texto(control)); }

double FrmUniversal::Imp_Numero(const QString& texto) { return ImprimeNumero(texto); }

double FrmUniversal::Imp_Ancho_Pie(int desplazamiento, const char* control) {
    if (!impConf_) return 0;
    const Disposicion_Impresion& d = impConf_->Disposicion();
    const int N = int(std::lround(Basico::Val(d.Valor(7))));
    const int M = int(std::lround(Basico::Val(d.Valor(N + 52))));
    const int pos = N + M + desplazamiento;
    return pos >= 1 && pos <= d.Num_Valores() ? ImprimeNumero(d.Valor(pos)) : Imp_Num(control);
}

bool FrmUniversal::Imp_Marca(const char* control) {
    if (!impConf_) return false;
    auto* c = qobject_cast<QCheckBox*>(impConf_->Ctl(QLatin1String(control)));
    return c && c->isChecked();
}

bool FrmUniversal::Imp_MObra_Al_Inicio() {
    if (!impConf_) return false;
    auto* r = qobject_cast<QRadioButton*>(impConf_->Ctl(QStringLiteral("optMostrarMObra0")));
    return r && r->isChecked();
}

void FrmUniversal::Imp_Letra(const QString& seccion, const QString& elemento) {
    frmFuentes().Fija_Letra_Impresion(seccion, elemento, Nombre_Form, Serie().trimmed());
    // A face the system lacks prints in the document's own face, a black
    // weight as bold, so that the page keeps one face throughout.
    print::PrinterObject& p = print::Printer();
    const QString cara = print::InstalledFace(p.FontName());
    if (cara != p.FontName()) {
        if (p.FontName().contains(QLatin1String("Black"), Qt::CaseInsensitive)) p.SetFontBold(true);
        p.SetFontName(cara);
    }
}

QColor FrmUniversal::Imp_Color(const QString& seccion, const QString& elemento) {
    QString color;
    frmFuentes().Devuelve_Letra_Impresion(color, seccion, elemento, Nombre_Form, Serie().trimmed());
    return ui::VbColor(int(std::llround(FrmConfImp::Lee_Numero(color))));
}

// The bottom of the line band, higher on a page whose totals the page foot
// moved up.
double FrmUniversal::Imp_Fondo_Tabla() {
    return Imp_Num("txtLinIniY") + Imp_Num("txtLinAlto") - (impMexico_ ? 1 : 0) - impSube_.totales;
}

double FrmUniversal::Imp_Fondo_Lineas() { return impFondoLineas_ > 0 ? impFondoLineas_ : Imp_Fondo_Tabla(); }

// Where the lines of the page end, given the height of all that the copy
// still prints before its totals, from the current y. A page that ends
// the lines keeps the band's bottom, the totals printing below it; a page
// that the lines run on from uses the room of the totals and the document
// foot too, down to the conformity text or the page number. When the rest
// would fit that deeper room but not above the totals, it is shared out
// between this page and the last, so that neither holds a lone line.
void FrmUniversal::Imp_Fondo_Pagina(double resto) {
    print::PrinterObject& p = print::Printer();
    const double B = Imp_Fondo_Tabla(), y = p.CurrentY();
    impFondoLineas_ = 0;
    const bool cabeceras = !(Imp_Marca("chHoja1") && impPagina_ > 1);
    double hondo = Imp_Suelo_Pagina() - 0.6;   // clear of "Página n de m"
    const QString conformidad = Imp_Texto("txtConformidad");
    const double yConformidad = Imp_Num("txtConformidadIniY") - impSube_.conformidad;
    if (cabeceras && !Imp_Marca("chAveria") && !conformidad.trimmed().isEmpty() && yConformidad > B - 0.01)
        hondo = std::min(hondo, yConformidad - 0.3);
    if (y + resto < B || hondo <= B) return;
    // Whatever runs on to the next page is more than a lone row: a row of
    // two lines and the closing rows are about eight lines.
    Imp_Letra(QStringLiteral("Datos líneas"), QStringLiteral("Concepto"));
    const double h = p.TextHeight(QStringLiteral("A"));
    const double deja = std::max(y + resto - 8 * h, y + resto / 2 + 0.05);
    // Rest that fits the deeper room but not above the totals: down to the
    // band's bottom, the rest on the last page with the totals.
    impFondoLineas_ = std::min(y + resto < hondo ? B : hondo, deja);
}

// The height the article lines from `desde` on take, with the row that
// closes them, their subtotal and a labour section that follows.
double FrmUniversal::Imp_Alto_Articulos(int desde) {
    print::PrinterObject& p = print::Printer();
    const int filas = Grid_ ? Grid_->Rows() : 0;
    const double xC = Imp_Num("txtLinIniX") + Imp_Num("txtCodAncho"), con = Imp_Num("txtConceptoAncho");
    const double sep = Imp_Num("txtSep");
    Imp_Letra(QStringLiteral("Datos líneas"), QStringLiteral("Concepto"));
    const double h = p.TextHeight(QStringLiteral("A"));
    double alto = 0;
    for (int k = std::max(1, desde); k <= filas - 1; ++k) {
        const QString codigo = Grid_->TextMatrix(k - 1, 1);
        const int n = (!codigo.isEmpty() && Imp_Necesita_Serie(codigo) ? 1 : 0) +
                      Basico::Cuenta_Lineas_Memo(Grid_->TextMatrix(k - 1, 2), con - 0.2, xC + 0.1);
        alto += n * h + sep;
    }
    alto += h + sep + 2 * h;   // the closing row and the subtotal
    if (Num_Obra_Impresion > 0 && !Imp_MObra_Al_Inicio()) alto += Imp_Alto_Obra(1, true);
    return alto;
}

// The same for the labour lines from `desde` on, with the heading when asked.
double FrmUniversal::Imp_Alto_Obra(int desde, bool cabecera) {
    print::PrinterObject& p = print::Printer();
    const double L = Imp_Num("txtLinIniX"), ancho = Imp_Num("txtCodAncho") + Imp_Num("txtConceptoAncho");
    const double sep = Imp_Num("txtSep");
    Imp_Letra(QStringLiteral("Datos líneas"), QStringLiteral("Concepto"));
    const double h = p.TextHeight(QStringLiteral("A"));
    double alto = cabecera ? 2 * h + sep + h / 2 : 0;
    for (int i = std::max(1, desde); i <= Num_Obra_Impresion && i < Obra_Impresion.size(); ++i)
        alto += Basico::Cuenta_Lineas_Memo(Obra_Impresion.at(i).Nombre, ancho - 0.2, L + 0.1) * h + sep;
    alto += h / 2 + 2 * h;
    return alto;
}

QString FrmUniversal::Imp_Fichero() const {
    return QStringLiteral("ConfImp") + Nombre_Form + Serie().trimmed() + QStringLiteral(".ini");
}

double FrmUniversal::Imp_Total_MObra() { return lblMObra ? Basico::Val(lblMObra->text()) : 0; }
double FrmUniversal::Imp_Base() { return txtBase ? Basico::Val(txtBase->text()) : 0; }

bool FrmUniversal::Imp_Necesita_Serie(const QString& codigo) { return impEspecifica_.value(codigo, false); }

// ------------------------------------------------------------------ styles and pages

bool FrmUniversal::Es_Recuadro() {
    const QString e = Imp_Texto("Combo1");
    return e == QLatin1String("Recuadros Sombreados") || e == QLatin1String("Recuadros Suavizados");
}

bool FrmUniversal::Es_Recuadro_Suavizado() { return Imp_Texto("Combo1") == QLatin1String("Recuadros Suavizados"); }

bool FrmUniversal::Es_Preimpreso() { return Imp_Texto("Combo1") == QLatin1String("Pre-Impreso"); }

void FrmUniversal::Imp_Cabeceras_Pagina() {
    impEmpresa_ = QRectF();
    impCrece_ = impCreceVehiculo_ = impBajoTecnicos_ = impBajaCabecera_ = 0;
    Imprime_Empresa();
    Imp_Baja_Cabecera();
    Imprime_Cabecera();
    Imprime_Datos_Tecnicos();
    // The line table starts below a header, a client block, vehicle items
    // or a breakdown that grew.
    impTopeTabla_ = std::max(Imp_Num("txtLinIniY") + impBajaCabecera_ + std::max(impCrece_, impCreceVehiculo_),
                             impBajoTecnicos_ > 0 ? impBajoTecnicos_ + 0.2 : 0.0);
    impCabeceras_ = true;
}

void FrmUniversal::Nueva_Pagina() {
    print::PrinterObject& p = print::Printer();
    p.NewPage();
    impFondoLineas_ = 0;
    ++impPagina_;
    Imp_Fija_Subidas();
    Imp_Numero_Pagina();
    if (Imp_Marca("chHoja1")) {
        impTopeTabla_ = 1;
        p.SetCurrentY(1);
        return;
    }
    Imp_Cabeceras_Pagina();
    p.SetCurrentY(impTopeTabla_);
}

void FrmUniversal::Imp_Cede() { QApplication::processEvents(); }

// ------------------------------------------------------------------ print command

void FrmUniversal::Orden_Imprimir() {
    boImpreso = true;
    if (Nombre_Form == QLatin1String("Ticket")) {
        QString motivo;
        if (!Imprimir_Ticket(0, &motivo))
            ui::MsgBox(Texto_Ticket_No_Impreso(motivo), ui::vbExclamation, QStringLiteral("Atención"));
        boImpreso = true;
        return;
    }
    Widget();
    if (!IsLoaded() || Imprimiendo()) return;
    ImprimeBandera bandera(imprimiendo_);

    const bool grabar =
        frmConfGral().Graba_Antes_Imprimir() ||
        frmYesNoMem().Pregunta(QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?"),
                               QStringLiteral("Atención"), 1) == 1;
    if (grabar) {
        // A right that is missing leaves the document unsaved and the print
        // goes on, as after a No; any other failure stops the print.
        const bool compra = EsCompra(Nombre_Form);
        const bool conDerecho = Basico::Perfil_Permite(Basico::Perfil_Actual, compra ? 2 : 1) &&
                                (ID_Actual < 0 || Basico::Perfil_Permite(Basico::Perfil_Actual, 10));
        const bool grabado = Aceptar(false);
        if (!IsLoaded()) return;
        if (grabado) {
            // The window now shows the stored document: a later OK updates it.
            int y = 0, m = 0, d = 0;
            if (Basico::ParseDate(txtFecha->text(), y, m, d)) Ano_Actual = y;
            ID_Actual = long(Basico::Val(txtNumero->text()));
        } else if (conDerecho) {
            return;
        }
        QApplication::processEvents();
        if (!IsLoaded()) return;
        if (cmbCodigo_) cmbCodigo_->setFocus();
    }

    if (Nombre_Form != QLatin1String("Reps")) {
        Imprimir();
    } else {
        QApplication::processEvents();
        if (!IsLoaded()) return;
        bool formulario = false, recibos[3] = {false, false, false};
        QString renuncia;
        frmSelImp().Devuelve_Impresiones(formulario, recibos[0], recibos[1], recibos[2], renuncia);
        if (formulario && IsLoaded()) Imprimir();
        Imp_Resguardos(formulario, recibos, renuncia);
    }
    QApplication::processEvents();
}

// The drop-off receipts of a repair order, stacked in thirds of one page.
void FrmUniversal::Imp_Resguardos(bool formulario, const bool recibos[3], const QString& renuncia) {
    if (!recibos[0] && !recibos[1] && !recibos[2]) return;
    print::PrinterObject& p = print::Printer();
    const bool lote = frmIFacSer().boImprimiendo && p.InDocument();
    if (!formulario && !lote) print::Fija_Impresora();
    p.SetScaleMode(print::vbCentimeters);
    const double banda = p.ScaleHeight() / 3;
    double arriba = 0;
    for (int copia = 1; copia <= 3; ++copia) {
        if (!recibos[copia - 1]) continue;
        frmConfResguardo().Imprime_Resguardo(renuncia, arriba, arriba + banda, copia);
        arriba += banda;
    }
    if (frmIFacSer().boImprimiendo)
        p.NewPage();
    else
        p.EndDoc();
}

// ------------------------------------------------------------------ print job

void FrmUniversal::Agrupa_Obra_Impresion() {
    Obra_Impresion = QList<Basico::Linea_Obra>{Basico::Linea_Obra{}};
    Num_Obra_Impresion = 0;
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i) {
        const Basico::Linea_Obra& l = Basico::Lineas_Obra.at(i);
        bool unida = false;
        for (int j = 1; j <= Num_Obra_Impresion; ++j) {
            Basico::Linea_Obra& e = Obra_Impresion[j];
            // Compared as the stored single-precision values.
            if (e.Nombre == l.Nombre && float(e.Dto) == float(l.Dto) && float(e.Precio) == float(l.Precio)) {
                e.Horas += l.Horas;
                e.Total += l.Total;
                unida = true;
                break;
            }
        }
        if (!unida) {
            Obra_Impresion.append(l);
            ++Num_Obra_Impresion;
        }
    }
}

// One copy of the document from its first page: the two sections in the
// layout's order, then the totals footer.
void FrmUniversal::Imp_Copia() {
    impCabeceras_ = false;
    impFondoLeido_ = impLogoLeido_ = false;
    impEmpresa_ = QRectF();
    impCrece_ = impBajaCabecera_ = 0;
    impTopeTabla_ = Imp_Num("txtLinIniY");
    impFondoLineas_ = 0;
    impPagina_ = 1;
    Imp_Prepara_Final();
    Imp_Fija_Subidas();
    Imp_Numero_Pagina();
    const bool hayArticulos = Grid_ && Grid_->Rows() >= 2;
    if (Imp_MObra_Al_Inicio()) {
        if (Num_Obra_Impresion > 0) Imprime_Mano_Obra();
        if (hayArticulos || Num_Obra_Impresion == 0) Imprime_Articulos();
    } else {
        if (hayArticulos || Num_Obra_Impresion == 0) Imprime_Articulos();
        if (Num_Obra_Impresion > 0) Imprime_Mano_Obra();
    }
    // Lines run past the band only on pages they continue from; should an
    // estimate have been short, the totals take a page of their own rather
    // than print over them.
    if (print::Printer().CurrentY() > Imp_Fondo_Tabla() + 0.01) Nueva_Pagina();
    Imprime_Totales();
}

// The top of the page foot, as the company block places it (the page's
// bottom when the page has none).
double FrmUniversal::Imp_Suelo_Pagina() { return Imp_Suelo_Pie(impPieTamano_, impPieLineas_); }

// The foot's font: its element's, at `tamano` points when that is above 0.
void FrmUniversal::Imp_Letra_Pie(double tamano) {
    Imp_Letra(QString(), QStringLiteral("Pie de página"));
    if (tamano > 0) print::Printer().SetFontSize(tamano);
}

// The top of the page foot on this page, printed at `tamano` points (0: its
// element's size) in no more than `lineas` lines (0: all, -1: none);
// `cuenta` gets the lines the whole foot takes in that size.
double FrmUniversal::Imp_Suelo_Pie(double tamano, int lineas, int* cuenta) {
    print::PrinterObject& p = print::Printer();
    const print::Font antes = p.GetFont();
    const QColor color = p.ForeColor();
    double suelo = p.ScaleHeight();
    if (cuenta) *cuenta = 0;
    if (!Es_Preimpreso() && !(Imp_Marca("chHoja1") && impPagina_ > 1) && lineas >= 0) {
        // The page foot's top, as the company block places it.
        Imp_Letra_Pie(tamano);
        QString pie = Imp_Texto("txtPie");
        if (!pie.trimmed().isEmpty()) {
            pie.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const double h = p.TextHeight(QStringLiteral("A"));
            const double S = p.ScaleWidth();
            if (!pie.contains(QLatin1Char('\n')) && S - 3 >= p.TextWidth(pie)) {
                suelo -= 1.5 * h;
                if (cuenta) *cuenta = 1;
            } else {
                const int n = Basico::Cuenta_Lineas_Memo(
                    QString(pie).replace(QStringLiteral("\n"), QStringLiteral("\r\n")), S - 3, 1.5);
                if (cuenta) *cuenta = n;
                suelo -= 1.5 * h * ((lineas > 0 ? std::min(n, lineas) : n) + 1);
            }
        }
    }
    p.SetFont(antes);
    p.SetForeColor(color);
    return suelo;
}

// "Página n de m" at the foot of the page, right-aligned on the line table's
// right edge and above the page foot, on copies of more than one page.
void FrmUniversal::Imp_Numero_Pagina() {
    if (impPaginas_ < 2) return;
    print::PrinterObject& p = print::Printer();
    const double x = p.CurrentX(), y = p.CurrentY();
    const print::Font antes = p.GetFont();
    const QColor color = p.ForeColor();
    const double suelo = Imp_Suelo_Pagina();
    print::Font letra;
    letra.Name = QStringLiteral("Arial");
    letra.Size = 8;
    p.SetFont(letra);
    p.SetForeColor(Qt::black);
    const QString texto = QStringLiteral("Página %1 de %2").arg(impPagina_).arg(impPaginas_);
    double derecha = Imp_Num("txtLinIniX") + Imp_Num("txtLinAncho");
    if (derecha <= p.TextWidth(texto) || derecha > p.ScaleWidth()) derecha = p.ScaleWidth();
    p.SetCurrentX(derecha - p.TextWidth(texto));
    p.SetCurrentY(suelo - p.TextHeight(texto));
    p.Print(texto);
    p.SetFont(antes);
    p.SetForeColor(color);
    p.SetCurrentX(x);
    p.SetCurrentY(y);
}

void FrmUniversal::Imprimir() {
    Widget();
    if (!IsLoaded() || enTrabajo_) return;
    ImprimeBandera bandera(enTrabajo_);
    print::PrinterObject& p = print::Printer();
    const QString fichero = Imp_Fichero();

    // The batch run chose the printer for its whole job.
    if (!(frmIFacSer().boImprimiendo && p.InDocument())) print::Fija_Impresora();
    const int salida = print::IndiceImpresora();
    // The e-mail output: the composer that takes the file gets the party's address.
    QString para;
    if (salida == 1) {
        para = EMail;
        const QString parte = cmbClientes_ ? cmbClientes_->currentText() : QString();
        if (para.isEmpty() && !parte.isEmpty())
            para = EsCompra(Nombre_Form) ? frmProvs().Devuelve_EMail(parte) : frmClientes().Devuelve_EMail(parte);
        print::Pon_Destinatario_Correo(para);
    }
    int copias = salida == 0 || salida == 1 ? 1 : frmConfImp().Numero_Copias(fichero);
    if (copias < 1) copias = 1;
    p.SetScaleMode(print::vbCentimeters);
    Agrupa_Obra_Impresion();

    // What every line asks, read once for the job: the country, the prices
    // switch and the articles that carry a serial number.
    impMexico_ = frmPais().Devuelve_Pais() == QStringLiteral("México");
    impPrecios_ = frmConfImp().Muestra_Precios(fichero);
    impEspecifica_.clear();
    {
        db::Err::Clear();
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        for (int r = 0; ventas.IsOpen() && Grid_ && r < Grid_->Rows() - 1; ++r) {
            const QString codigo = Grid_->TextMatrix(r, 1);
            if (codigo.isEmpty() || impEspecifica_.contains(codigo)) continue;
            const QVariant v = ventas.Scalar(QStringLiteral("SELECT Especifica FROM Arts WHERE CBarras = ? LIMIT 1"),
                                             {codigo});
            impEspecifica_.insert(codigo, !v.isNull() && v.toDouble() == 1);
        }
        ventas.Close();
        db::Err::Clear();
    }

    for (int copia = 1; copia <= copias; ++copia) {
        impConf_ = &FrmConfImp::Impresion(Nombre_Form, Serie());
        // The copy is laid out once without printing to count its pages.
        impPaginas_ = 0;
        impPaginas_ = p.CountPages([this] { Imp_Copia(); });
        // The end of the last page keeps clear of the page number too, which
        // may take it to a page more.
        if (impPaginas_ > 1) impPaginas_ = p.CountPages([this] { Imp_Copia(); });
        Imp_Copia();
        impConf_ = nullptr;
        impPaginas_ = 0;
        impFondo_ = impLogo_ = QImage();
        if (copia < copias || frmIFacSer().boImprimiendo)
            p.NewPage();
        else
            p.EndDoc();
    }

    if (salida == 1) {
        // Without a registered destination the composer is opened here.
        if (!print::Hay_Destino_Correo()) frmEmail().Entrar(para, QString(), QString(), print::LastPdfPath());
        print::Pon_Destinatario_Correo(QString());
    }
}
