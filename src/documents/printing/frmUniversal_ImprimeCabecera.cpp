// The header blocks of a printed page: the company block with the
// background picture and the page foot, the page header (party refresh,
// document block with the barcode, client block) and the technical block.

#include "documents/frmUniversal.h"

#include "catalogue/Barcode39.h"
#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmConfGral.h"
#include "settings/frmSeries.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace {

const QString kCabeceraDocumento = QStringLiteral("Datos documento");
const QString kCabeceraCliente = QStringLiteral("Datos cliente");
const QString kCabeceraTecnicos = QStringLiteral("Datos técnicos");

constexpr double kCabeceraMinimaLetra = 7;   // points: a long value prints smaller down to this

// A one-line value from the current position that ends before `derecha`:
// smaller down to 7 points, then cut (a number as "###"). Returns the right end of what printed.
double CabeceraLinea(const QString& texto, double derecha) {
    print::PrinterObject& p = print::Printer();
    const double x = p.CurrentX(), y = p.CurrentY(), tamano = p.FontSize();
    const QString t = Basico::Ajusta_A_Ancho(texto, derecha - x, kCabeceraMinimaLetra);
    const double fin = x + p.TextWidth(t);
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    p.Print(t);
    // The next line as the value's own size would place it.
    const double alto = p.CurrentY() - y;
    p.SetFontSize(tamano);
    p.SetCurrentY(y + std::max(alto, p.TextHeight(QStringLiteral("A"))));
    return fin;
}

// A text wrapped to `ancho` from x at the current Y, in no more lines than
// fit above `hasta`: smaller down to 7 points, then cut after the last line
// that fits.
void CabeceraParrafo(const QString& texto, double ancho, double x, double hasta, bool justificado) {
    print::PrinterObject& p = print::Printer();
    const double y0 = p.CurrentY(), tamano = p.FontSize();
    auto caben = [&] {
        const double h = p.TextHeight(QStringLiteral("A"));
        return h > 0 ? std::max(1, int((hasta - y0) / h + 1e-6)) : 1;
    };
    QString t = texto;
    while (Basico::Cuenta_Lineas_Memo(t, ancho, x) > caben() && p.FontSize() - 0.5 >= kCabeceraMinimaLetra)
        p.SetFontSize(p.FontSize() - 0.5);
    if (Basico::Cuenta_Lineas_Memo(t, ancho, x) > caben()) {
        int bajo = 0, alto = int(t.size());
        while (bajo < alto) {
            const int medio = (bajo + alto + 1) / 2;
            if (Basico::Cuenta_Lineas_Memo(t.left(medio), ancho, x) <= caben())
                bajo = medio;
            else
                alto = medio - 1;
        }
        t = t.left(bajo);
    }
    // A word wider than the width is cut at it.
    QStringList palabras = t.split(QLatin1Char(' '));
    for (QString& w : palabras)
        if (p.TextWidth(w) > ancho) Basico::Recorta_Texto(w, ancho);
    t = palabras.join(QLatin1Char(' '));
    p.SetCurrentY(y0);
    p.SetCurrentX(x);
    int lineas = 0;
    if (justificado)
        Basico::Imprime_Memo_Justificado(t, ancho, x, lineas);
    else
        Basico::Imprime_Memo(t, ancho, x, lineas);
    p.SetFontSize(tamano);
}

// Multi-line texts of the layout as the printing helpers take them: lines
// ended by CR LF.
QString CabeceraLineas(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QImage CabeceraImagen(const QString& nombre) {
    if (nombre.trimmed().isEmpty()) return QImage();
    const QString ruta = files::FindExisting(Basico::Ruta_Fichero(nombre));
    QImage img;
    if (files::Exists(ruta)) img.load(ruta);
    return img;
}

}  // namespace

// ------------------------------------------------------------------ company block

void FrmUniversal::Imprime_Empresa() {
    if (!impConf_) return;   // only inside a print job
    print::PrinterObject& p = print::Printer();
    const bool pre = Es_Preimpreso();
    if (!impFondoLeido_) {
        impFondo_ = CabeceraImagen(Nombre_Form + QStringLiteral(".bmp"));
        impFondoLeido_ = true;
    }
    if (!impFondo_.isNull()) p.PaintPicture(impFondo_, 0, 0, 20, 28.5);

    const QString logo = Imp_Texto("lblRuta");
    if (!impLogoLeido_ || logo != impLogoRuta_) {
        impLogo_ = CabeceraImagen(logo);
        impLogoRuta_ = logo;
        impLogoLeido_ = true;
    }
    const double lw = Imp_Num("txtLogoAncho"), lh = Imp_Num("txtLogoAlto");
    if (!Imp_Marca("chLogo") && !pre && !impLogo_.isNull() && lw > 0 && lh > 0)
        p.PaintPicture(impLogo_, Imp_Num("txtLogoIniH"), Imp_Num("txtLogoIniY"), lw, lh);

    Imp_Letra(QString(), QStringLiteral("Datos empresa"));
    if (!pre) Basico::Imprime_Lineas(Imp_Num("txtEmpresaIniX"), Imp_Num("txtEmpresaIniY"),
                                     CabeceraLineas(Imp_Texto("txtEmpresa")));

    if (pre) return;
    Imp_Letra(QString(), QStringLiteral("Pie de página"));
    const QString pie = CabeceraLineas(Imp_Texto("txtPie"));
    const double S = p.ScaleWidth(), H = p.ScaleHeight();
    const double T = p.TextWidth(QString(pie).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    const double h = p.TextHeight(QStringLiteral("A"));
    if (!pie.contains(QLatin1Char('\n')) && S - 3 >= T) {
        p.SetCurrentX((S - T) / 2);
        p.SetCurrentY(H - 1.5 * h);
        p.Print(pie);
    } else {
        const int n = Basico::Cuenta_Lineas_Memo(pie, S - 3, 1.5);
        p.SetCurrentY(H - 1.5 * h * (n + 1));
        int lineas = 0;
        Basico::Imprime_Memo_Justificado(pie, S - 3, 1.5, lineas);
    }
}

// ------------------------------------------------------------------ page header

void FrmUniversal::Imprime_Cabecera() {
    if (!impConf_) return;
    Imp_Parte_Documento();
    QString codigo;
    const QString parte = cmbClientes_ ? cmbClientes_->currentText() : QString();
    if (frmConfGral().Usa_Codigo_Cliente() && !EsCompra(Nombre_Form) && !parte.isEmpty()) {
        db::Err::Clear();
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (ventas.IsOpen()) {
            const QVariant v =
                ventas.Scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Nombre = ? LIMIT 1"), {parte});
            if (!v.isNull()) codigo = v.toString();
        }
        ventas.Close();
        db::Err::Clear();
    }
    Imp_Bloque_Documento();
    Imp_Bloque_Cliente(codigo);
}

// The party chosen in the editor and the data printed with it: read again
// from the master file when the editor holds another party's data. A party
// the file does not hold prints its name alone.
void FrmUniversal::Imp_Parte_Documento() {
    const QString parte = cmbClientes_ ? cmbClientes_->currentText() : QString();
    if (parte.isEmpty() || parte == Nombre) return;
    Nombre = parte;
    const bool compra = EsCompra(Nombre_Form);
    QStringList datos(7);
    db::Err::Clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            compra ? QStringLiteral("SELECT Calle, Población, Provincia, CPostal, Cif, Tfno1, EMail FROM Proveedores "
                                    "WHERE Proveedor = ? LIMIT 1")
                   : QStringLiteral("SELECT Calle, Población, Provincia, CPostal, Dni, Tfno1, EMail FROM Clientes "
                                    "WHERE Nombre = ? LIMIT 1"),
            {parte});
        if (rs.IsOpen() && !rs.Eof())
            for (int i = 0; i < 7; ++i) datos[i] = rs.FieldText(i);
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    Calle = datos[0];
    Poblacion = datos[1];
    Provincia = datos[2];
    CPostal = datos[3];
    DNI = datos[4];
    Tfno = datos[5];
    EMail = datos[6];
}

void FrmUniversal::Imp_Bloque_Documento() {
    print::PrinterObject& p = print::Printer();
    const bool pre = Es_Preimpreso();
    // Title.
    Imp_Letra(kCabeceraDocumento, QStringLiteral("Nombre"));
    p.SetCurrentX(Imp_Num("txtTitIniX"));
    p.SetCurrentY(Imp_Num("txtTitIniY"));
    if (!pre) p.Print(Imp_Texto("txtTitulo"));

    // The number as a bar code, where the layout's bar code file places it.
    const QString numero = txtNumero ? txtNumero->text() : QString();
    const QString bar = files::FindExisting(Basico::Ruta_Fichero(
        QStringLiteral("ConfImp") + Nombre_Form + Serie().trimmed() + QStringLiteral(".bar")));
    QStringList lineas;
    if (files::Exists(bar) && files::ReadLines(bar, lineas)) {
        auto valor = [&lineas](int i) {
            return i < lineas.size() ? FrmConfImp::Lee_Numero(lineas.at(i).trimmed()) : 0.0;
        };
        if (std::nearbyint(valor(0)) == 1) {
            barcode::Surface superficie;
            barcode::DrawBarcode(numero, superficie);
            barcode::PaintBarcode(superficie, valor(1), valor(2), valor(3), valor(4));
        }
    }

    // Number, with the series when the series asks for it.
    const double nx = Imp_Num("txtNumeroIniX"), ny = Imp_Num("txtNumeroIniY");
    p.SetCurrentX(nx);
    p.SetCurrentY(ny);
    Imp_Letra(kCabeceraDocumento, QStringLiteral("Número (reseña)"));
    double W = 0;
    if (!pre) {
        const QString res = Imp_Texto("txtResNumero");
        W = p.TextWidth(res + QLatin1Char(' '));
        p.Print(res);
    }
    p.SetCurrentY(ny);
    p.SetCurrentX(nx + W);
    Imp_Letra(kCabeceraDocumento, QStringLiteral("Número"));
    const QString serie = cmbSerie ? cmbSerie->currentText() : QString();
    p.Print(frmSeries().Imprime_Serie(serie) ? numero + QLatin1Char(' ') + serie : numero);

    // Date, as typed.
    const double fx = Imp_Num("txtFechaIniX"), fy = Imp_Num("txtFechaIniY");
    p.SetCurrentX(fx);
    p.SetCurrentY(fy);
    if (!pre) {
        Imp_Letra(kCabeceraDocumento, QStringLiteral("Fecha (reseña)"));
        const QString res = Imp_Texto("txtResFecha");
        p.Print(res);
        p.SetCurrentY(fy);
        p.SetCurrentX(fx + p.TextWidth(res + QLatin1Char(' ')));
    }
    Imp_Letra(kCabeceraDocumento, QStringLiteral("Fecha"));
    p.Print(txtFecha ? txtFecha->text() : QString());
}

void FrmUniversal::Imp_Bloque_Cliente(const QString& codigoCliente) {
    print::PrinterObject& p = print::Printer();
    const bool pre = Es_Preimpreso();
    const bool codigos = frmConfGral().Usa_Codigo_Cliente();
    const Disposicion_Impresion& disp = impConf_->Disposicion();
    const bool sinResenas = std::lround(FrmConfImp::Lee_Numero(disp.Valor(disp.Num_Valores()))) == 3;
    QString poblacion = CPostal + QLatin1Char(' ');
    while (poblacion.startsWith(QLatin1Char(' '))) poblacion.remove(0, 1);
    poblacion += Poblacion;
    struct Campo {
        QString valor;
        const char* resena;
        const char* elementoResena;
        const char* elemento;
        const char* mostrar;
        const char* x;
        const char* y;
        bool sinNegrita;
    };
    const Campo campos[6] = {
        {Nombre, "txtResNombre", "Nombre (reseña)", "Nombre", "chNombre", "txtNombreIniX", "txtNombreIniY", false},
        {Calle, "txtResDireccion", "Dirección (reseña)", "Dirección", "chDireccion", "txtDireccionIniX",
         "txtDireccionIniY", true},
        {poblacion, "txtResPoblacion", "Población (reseña)", "Población", "chPoblacion", "txtPoblacionIniX",
         "txtPoblacionIniY", true},
        {Provincia, "txtResProvincia", "Provincia (reseña)", "Provincia", "chProvincia", "txtProvinciaIniX",
         "txtProvinciaIniY", false},
        {DNI, "txtResCif", "CIF (reseña)", "CIF", "chCif", "txtCifIniX", "txtCifIniY", false},
        {Tfno, "txtResTfno", "Teléfono (reseña)", "Teléfono", "chTfno", "txtTfnoIniX", "txtTfnoIniY", false},
    };
    // The values align on the widest caption.
    double W = 0;
    if (!pre)
        for (const Campo& c : campos) {
            Imp_Letra(kCabeceraCliente, QString::fromUtf8(c.elementoResena));
            W = std::max(W, p.TextWidth(Imp_Texto(c.resena) + QLatin1Char(' ')));
        }
    double izq = 0, arriba = 0, der = 0, abajo = 0;
    for (int i = 0; i < 6; ++i) {
        const Campo& c = campos[i];
        const double X = Imp_Num(c.x), Y = Imp_Num(c.y);
        p.SetCurrentX(X);
        p.SetCurrentY(Y);
        izq = i == 0 ? X : std::min(izq, X);
        arriba = i == 0 ? Y : std::min(arriba, Y);
        Imp_Letra(kCabeceraCliente, QString::fromUtf8(c.elementoResena));
        const bool mostrar = Imp_Marca(c.mostrar);
        const QString resena = Imp_Texto(c.resena);
        if (mostrar && !pre && (i != 4 || !sinResenas)) p.Print(resena);
        const double anchoResena = p.TextWidth(resena + QLatin1Char(' '));
        Imp_Letra(kCabeceraCliente, QString::fromUtf8(c.elemento));
        if (c.sinNegrita) p.SetFontBold(false);
        p.SetCurrentY(Y);
        p.SetCurrentX(i == 4 ? X + anchoResena : X + W);
        const double x = p.CurrentX();
        // Each value keeps to its line: up to the page's right edge (the
        // frame's width inside it), and the name down to the next field.
        const double derecha = p.ScaleWidth() - 0.1 - p.TextWidth(QStringLiteral("A"));
        double fin = x;
        if (mostrar) {
            if (i == 0) {
                const QString nombre = codigos ? codigoCliente + QLatin1Char(' ') + Nombre : Nombre;
                double hasta = 1e9;
                for (int j = 1; j < 6; ++j)
                    if (Imp_Marca(campos[j].mostrar) && Imp_Num(campos[j].y) > Y + 0.01)
                        hasta = std::min(hasta, Imp_Num(campos[j].y));
                if (hasta > 1e8) hasta = Y + 3 * p.TextHeight(QStringLiteral("A"));
                const double ancho = std::min(p.ScaleWidth() - 1 - x, derecha - x);
                CabeceraParrafo(nombre, ancho, x, hasta, false);
                fin = x + std::min(ancho, p.TextWidth(nombre));
            } else {
                fin = CabeceraLinea(c.valor, derecha);
            }
        }
        der = i == 0 ? fin : std::max(der, fin);
        abajo = i == 0 ? p.CurrentY() : std::max(abajo, p.CurrentY());
    }

    // The workshop's supplier code at this client.
    if (!EsCompra(Nombre_Form)) {
        const QString codProv = frmClientes().CodProv(Nombre);
        if (!codProv.trimmed().isEmpty()) {
            p.Print();
            const double y0 = p.CurrentY();
            const double tx = Imp_Num("txtTfnoIniX");
            p.SetCurrentX(tx);
            Imp_Letra(kCabeceraCliente, QStringLiteral("Nombre (reseña)"));
            p.Print(QStringLiteral("Cód.Proveedor:"));
            p.SetCurrentX(tx + p.TextWidth(QStringLiteral("Cód.Proveedor: ")));
            Imp_Letra(kCabeceraCliente, QStringLiteral("Nombre"));
            p.SetCurrentY(y0);
            p.Print(codProv);
        }
    }

    // The frame, with the heading set into its top edge.
    Imp_Letra(kCabeceraCliente, QStringLiteral("Reseña datos cliente"));
    const double aw = p.TextWidth(QStringLiteral("A")), ah = p.TextHeight(QStringLiteral("A"));
    arriba -= ah;
    izq -= aw;
    abajo += ah;
    der += aw;
    const QString titulo = Imp_Texto("txtResCli");
    if (Imp_Marca("chRecCliente") && !pre) {
        const QColor c = p.ForeColor();
        p.Line(izq, arriba, izq + aw - 0.1, arriba, c);
        const double desde =
            titulo.isEmpty() ? izq : izq + p.TextWidth(QStringLiteral("A") + titulo + QStringLiteral("A"));
        p.Line(desde, arriba, der, arriba, c);
        p.Line(der, arriba, der, abajo, c);
        p.Line(der, abajo, izq, abajo, c);
        p.Line(izq, abajo, izq, arriba, c);
    }
    p.SetCurrentX(izq + aw);
    p.SetCurrentY(arriba - 0.6 * ah);
    p.SetFontBold(true);
    p.Print(titulo);
    p.SetFontBold(false);
}

// ------------------------------------------------------------------ technical block

void FrmUniversal::Imprime_Datos_Tecnicos() {
    if (!impConf_) return;
    print::PrinterObject& p = print::Printer();
    const Disposicion_Impresion& disp = impConf_->Disposicion();
    const bool sinResenas = std::lround(FrmConfImp::Lee_Numero(disp.Valor(disp.Num_Valores()))) == 3;
    struct Dato {
        bool hay;
        QString valor;
        const char* resena;
        const char* x;
        const char* y;
        const char* elementoResena;
        const char* elemento;
    };
    const QString barra = QStringLiteral(" / ");
    // Caption, then the value one caption width (and a blank) further right.
    auto dato = [&](const Dato& d) {
        const double X = Imp_Num(d.x), Y = Imp_Num(d.y);
        p.SetCurrentX(X);
        p.SetCurrentY(Y);
        Imp_Letra(kCabeceraTecnicos, QString::fromUtf8(d.elementoResena));
        const QString resena = Imp_Texto(d.resena);
        if (!sinResenas) p.Print(resena);
        const double W = p.TextWidth(resena + QLatin1Char(' '));
        Imp_Letra(kCabeceraTecnicos, QString::fromUtf8(d.elemento));
        p.SetCurrentY(Y);
        p.SetCurrentX(X + W);
    };
    if (!Imp_Marca("chAparato")) {
        const Dato vehiculo[4] = {
            {!Tipo.isEmpty(), Tipo, "txtResTipo", "txtTipoIniX", "txtTipoIniY", "Kms (reseña)", "Kms"},
            {!NSerie.isEmpty(), NSerie + barra + Chasis, "txtResSerie", "txtSerieIniX", "txtSerieIniY",
             "Matrícula/Chasis (reseña)", "Matrícula/Chasis"},
            {!marca.isEmpty(), marca + barra + Motor, "txtResMarca", "txtMarcaIniX", "txtMarcaIniY",
             "Marca/Motor (reseña)", "Marca/Motor"},
            {!Modelo.isEmpty(), Modelo + barra + Color, "txtResModelo", "txtModeloIniX", "txtModeloIniY",
             "Modelo/Color (reseña)", "Modelo/Color"},
        };
        // A vehicle value ends before the party block when that stands to
        // its right on the same rows, else at the page's edge.
        auto limite = [&](const Dato& d) {
            const double X = Imp_Num(d.x), Y = Imp_Num(d.y);
            double derecha = p.ScaleWidth() - 0.1;
            for (const char* cx : {"txtNombreIniX", "txtDireccionIniX", "txtPoblacionIniX", "txtProvinciaIniX",
                                   "txtCifIniX", "txtTfnoIniX"}) {
                const double otro = Imp_Num(cx) - 2 * p.TextWidth(QStringLiteral("A"));
                if (otro > X + 0.5) derecha = std::min(derecha, otro);
            }
            (void)Y;
            return derecha;
        };
        for (const Dato& d : vehiculo) {
            if (!d.hay) continue;
            dato(d);
            CabeceraLinea(d.valor, limite(d));
        }
    }
    if (Imp_Marca("chAveria")) return;
    const double derecha = Imp_Num("txtLinIniX") + Imp_Num("txtLinAncho");
    const Dato averia[2] = {
        {!Descripcion.isEmpty(), Descripcion, "txtResAveria", "txtAveriaIniX", "txtAveriaIniY",
         "Desc. Avería (reseña)", "Desc. Avería"},
        {!Reparacion.isEmpty(), Reparacion, "txtResRep", "txtRepIniX", "txtRepIniY", "Rep. a efectuar (reseña)",
         "Rep. a efectuar"},
    };
    // The breakdown and the repair wrap down to what follows them: the other
    // one, the line table.
    const double Yaveria = Imp_Num("txtAveriaIniY"), Yrep = Imp_Num("txtRepIniY"), Ytabla = Imp_Num("txtLinIniY");
    for (const Dato& d : averia) {
        if (!d.hay) continue;
        const double Y = Imp_Num(d.y);
        double hasta = Ytabla > Y ? Ytabla : Y + 3 * p.TextHeight(QStringLiteral("A"));
        for (const double otro : {Yaveria, Yrep})
            if (otro > Y + 0.01 && otro < hasta && (otro != Yrep || averia[1].hay)) hasta = otro;
        dato(d);
        const double x = p.CurrentX();
        CabeceraParrafo(CabeceraLineas(d.valor), derecha - x, x, hasta, true);
    }
    const QString conformidad = Imp_Texto("txtConformidad");
    if (!conformidad.isEmpty()) {
        const double X = Imp_Num("txtConformidadIniX");
        p.SetCurrentX(X);
        p.SetCurrentY(Imp_Num("txtConformidadIniY"));
        Imp_Letra(kCabeceraTecnicos, QStringLiteral("Rep. a efectuar"));
        int lineas = 0;
        // Wrapped 1 cm before the right edge of the printable page.
        Basico::Imprime_Memo_Justificado(CabeceraLineas(conformidad), p.ScaleWidth() - 1 - X, X, lineas);
    }
}
