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

    // The title, the number and the date keep clear of the company text:
    // they move right together as far as the page allows, and the company
    // lines that would still reach them wrap before them (as a line wider
    // than the page wraps at its edge).
    impDesplaza_ = 0;
    const QList<QRectF> piezas = pre ? QList<QRectF>() : Imp_Piezas_Documento();
    Imp_Letra(QString(), QStringLiteral("Datos empresa"));
    if (!pre) {
        const QStringList lineas = CabeceraLineas(Imp_Texto("txtEmpresa")).split(QStringLiteral("\r\n"));
        const double ex = Imp_Num("txtEmpresaIniX"), ey = Imp_Num("txtEmpresaIniY");
        const double S = p.ScaleWidth(), h = p.TextHeight(QStringLiteral("A")), hueco = 0.4;
        double derechaPiezas = 0;
        for (const QRectF& r : piezas) derechaPiezas = std::max(derechaPiezas, r.right());
        const double dxMax = std::max(0.0, S - 0.1 - derechaPiezas);
        // The company lines wrapped at `ancho`, and the move that clears them.
        auto parte = [&](double ancho) {
            QStringList out;
            for (const QString& l : lineas)
                out << Basico::Parte_En_Lineas(l, ancho, true);
            return out;
        };
        auto mueve = [&](const QStringList& partidas) {
            double ancho = 0;
            for (const QString& l : partidas) ancho = std::max(ancho, l.trimmed().isEmpty() ? 0.0 : p.TextWidth(l));
            const QRectF caja(ex, ey, ancho, partidas.size() * h);
            double dx = 0;
            for (const QRectF& r : piezas)
                if (r.top() < caja.bottom() && r.bottom() > caja.top() && r.left() < caja.right() + hueco && r.right() > caja.left())
                    dx = std::max(dx, caja.right() + hueco - r.left());
            return dx;
        };
        double ancho = std::max(1.0, S - ex);
        QStringList partidas = parte(ancho);
        double dx = mueve(partidas);
        for (int vuelta = 0; vuelta < 8 && dx > dxMax + 1e-6; ++vuelta) {
            // Wrap before the leftmost piece the company text still reaches.
            double izquierda = S;
            const double bajo = ey + partidas.size() * h;
            for (const QRectF& r : piezas)
                if (r.top() < bajo && r.bottom() > ey && r.right() > ex) izquierda = std::min(izquierda, r.left() + dxMax);
            const double nuevo = izquierda - hueco - ex;
            if (nuevo < 3 || nuevo >= ancho - 1e-6) break;
            ancho = nuevo;
            partidas = parte(ancho);
            dx = mueve(partidas);
        }
        impDesplaza_ = std::min(dx, dxMax);
        QString empresa = partidas.join(QStringLiteral("\r\n"));
        Basico::Imprime_Lineas(ex, ey, empresa);
        double usado = 0;
        for (const QString& l : partidas) usado = std::max(usado, l.trimmed().isEmpty() ? 0.0 : p.TextWidth(l));
        if (usado > 0 && p.CurrentY() > ey) impEmpresa_ = QRectF(ex, ey, usado, p.CurrentY() - ey);
    }

    // The page foot, in the size and the lines that leave room for the end
    // of the document above it (Imp_Prepara_Final).
    if (pre || impPieLineas_ < 0) return;
    Imp_Letra_Pie(impPieTamano_);
    const QString pie = CabeceraLineas(Imp_Texto("txtPie"));
    const double S = p.ScaleWidth(), H = p.ScaleHeight();
    const double T = p.TextWidth(QString(pie).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    const double h = p.TextHeight(QStringLiteral("A"));
    if (!pie.contains(QLatin1Char('\n')) && S - 3 >= T) {
        p.SetCurrentX((S - T) / 2);
        p.SetCurrentY(H - 1.5 * h);
        p.Print(pie);
    } else {
        int n = Basico::Cuenta_Lineas_Memo(pie, S - 3, 1.5);
        if (impPieLineas_ > 0) n = std::min(n, impPieLineas_);
        p.SetCurrentY(H - 1.5 * h * (n + 1));
        int lineas = 0;
        if (impPieLineas_ > 0)
            Basico::Imprime_Memo_Justificado(pie, S - 3, 1.5, lineas, n);
        else
            Basico::Imprime_Memo_Justificado(pie, S - 3, 1.5, lineas);
    }
}

// ------------------------------------------------------------------ page header

namespace {
const char* const kCabeceraFilasCliente[] = {"txtNombreIniY", "txtDireccionIniY", "txtPoblacionIniY",
                                             "txtProvinciaIniY", "txtCifIniY", "txtTfnoIniY"};
const char* const kCabeceraFilasVehiculo[] = {"txtTipoIniY", "txtSerieIniY", "txtMarcaIniY", "txtModeloIniY"};
}  // namespace

// The client and technical blocks stand below the header, however many
// lines the company text takes: when its last line, or the document
// block, would reach their rows, they move down (and the line table with
// them) to a little below it, keeping half the line band for the table.
void FrmUniversal::Imp_Baja_Cabecera() {
    impBajaCabecera_ = 0;
    print::PrinterObject& p = print::Printer();
    double arriba = 1e9;
    for (const char* y : kCabeceraFilasCliente) arriba = std::min(arriba, Imp_Num(y));
    if (!Imp_Marca("chAparato"))
        for (const char* y : kCabeceraFilasVehiculo) arriba = std::min(arriba, Imp_Num(y));
    impArribaBloques_ = arriba;
    // On pre-printed paper every value keeps its place on the form.
    if (Es_Preimpreso()) return;
    // The client block's heading stands over its frame, a line and a half
    // above its first row.
    double rotulo = arriba;
    if (Imp_Marca("chRecCliente")) {
        const print::Font antes = p.GetFont();
        Imp_Letra(kCabeceraCliente, QStringLiteral("Reseña datos cliente"));
        rotulo -= 1.6 * p.TextHeight(QStringLiteral("A"));
        p.SetFont(antes);
    }
    double bajo = -1e9;
    if (impEmpresa_.isValid() && impEmpresa_.top() < arriba) bajo = impEmpresa_.bottom();
    for (const QRectF& r : Imp_Piezas_Documento())
        if (r.top() < arriba) bajo = std::max(bajo, r.bottom());
    const double hueco = 0.2;
    impBajaCabecera_ = std::clamp(bajo + hueco - rotulo, 0.0, std::max(0.0, Imp_Num("txtLinAlto") / 2));
}

// Where a row of the blocks under the header stands on the page: lower by
// as much as the header pushed them.
double FrmUniversal::Imp_Y_Bloque(double y) {
    return y >= impArribaBloques_ - 0.01 && y < Imp_Num("txtLinIniY") ? y + impBajaCabecera_ : y;
}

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

// The boxes of the title, the number (caption and value) and the date
// (caption and value) where the layout places them, measured in their fonts.
QList<QRectF> FrmUniversal::Imp_Piezas_Documento() {
    print::PrinterObject& p = print::Printer();
    const bool pre = Es_Preimpreso();
    const QString numero = txtNumero ? txtNumero->text() : QString();
    const QString serie = cmbSerie ? cmbSerie->currentText() : QString();
    const QString valorNumero = frmSeries().Imprime_Serie(serie) ? numero + QLatin1Char(' ') + serie : numero;
    const QString fecha = txtFecha ? txtFecha->text() : QString();
    QList<QRectF> piezas;
    if (!pre) {
        Imp_Letra(kCabeceraDocumento, QStringLiteral("Nombre"));
        const QString titulo = Imp_Texto("txtTitulo");
        if (!titulo.trimmed().isEmpty())
            piezas.append(QRectF(Imp_Num("txtTitIniX"), Imp_Num("txtTitIniY"), p.TextWidth(titulo),
                                 p.TextHeight(QStringLiteral("A"))));
    }
    auto pieza = [&](const char* x, const char* y, const char* resena, const QString& elementoResena,
                     const QString& elemento, const QString& valor) {
        Imp_Letra(kCabeceraDocumento, elementoResena);
        const double w = pre ? 0 : p.TextWidth(Imp_Texto(resena) + QLatin1Char(' '));
        const double alto = p.TextHeight(QStringLiteral("A"));
        Imp_Letra(kCabeceraDocumento, elemento);
        piezas.append(QRectF(Imp_Num(x), Imp_Num(y), w + p.TextWidth(valor),
                             std::max(alto, p.TextHeight(QStringLiteral("A")))));
    };
    pieza("txtNumeroIniX", "txtNumeroIniY", "txtResNumero", QStringLiteral("Número (reseña)"), QStringLiteral("Número"),
          valorNumero);
    pieza("txtFechaIniX", "txtFechaIniY", "txtResFecha", QStringLiteral("Fecha (reseña)"), QStringLiteral("Fecha"),
          fecha);
    return piezas;
}

void FrmUniversal::Imp_Bloque_Documento() {
    print::PrinterObject& p = print::Printer();
    const bool pre = Es_Preimpreso();
    const QString numero = txtNumero ? txtNumero->text() : QString();
    const QString serie = cmbSerie ? cmbSerie->currentText() : QString();
    const QString valorNumero = frmSeries().Imprime_Serie(serie) ? numero + QLatin1Char(' ') + serie : numero;
    const QString fecha = txtFecha ? txtFecha->text() : QString();

    // Moved right when the company text would reach it (Imprime_Empresa).
    const double dx = impDesplaza_;

    // Title.
    Imp_Letra(kCabeceraDocumento, QStringLiteral("Nombre"));
    p.SetCurrentX(Imp_Num("txtTitIniX") + dx);
    p.SetCurrentY(Imp_Num("txtTitIniY"));
    if (!pre) p.Print(Imp_Texto("txtTitulo"));

    // The number as a bar code, where the layout's bar code file places it.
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
    const double nx = Imp_Num("txtNumeroIniX") + dx, ny = Imp_Num("txtNumeroIniY");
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
    p.Print(valorNumero);

    // Date, as typed.
    const double fx = Imp_Num("txtFechaIniX") + dx, fy = Imp_Num("txtFechaIniY");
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
    p.Print(fecha);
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
    // Each value prints whole, wrapped at blanks within its line's room;
    // a field that takes more lines moves the fields below it down.
    double izq = 0, arriba = 0, der = 0, abajo = 0, abajoPlano = 0;
    double bajos[6] = {0, 0, 0, 0, 0, 0}, bajan[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const Campo& c = campos[i];
        const double X = Imp_Num(c.x), Yplano = Imp_Y_Bloque(Imp_Num(c.y));
        double baja = 0;
        for (int j = 0; j < i; ++j)
            if (Imp_Y_Bloque(Imp_Num(campos[j].y)) < Yplano - 0.01) baja = std::max({baja, bajan[j], bajos[j] - Yplano});
        bajan[i] = baja;
        const double Y = Yplano + baja;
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
        // Up to the page's right edge (the frame's width inside it); the
        // name 1 cm before it.
        double derecha = p.ScaleWidth() - 0.1 - p.TextWidth(QStringLiteral("A"));
        if (i == 0) derecha = std::min(derecha, p.ScaleWidth() - 1);
        const QString valor = i == 0 && codigos ? codigoCliente + QLatin1Char(' ') + Nombre : c.valor;
        double fin = x;
        if (mostrar) {
            const double ancho = std::max(derecha - x, p.TextWidth(QStringLiteral("AAAA")));
            const QStringList trozos = Basico::Parte_En_Lineas(valor, ancho, true);
            double ancho_usado = 0;
            for (const QString& t : trozos) {
                p.SetCurrentX(x);
                p.Print(t);
                ancho_usado = std::max(ancho_usado, p.TextWidth(t));
            }
            fin = x + ancho_usado;
        }
        const double h = p.TextHeight(QStringLiteral("A"));
        bajos[i] = mostrar ? p.CurrentY() : Y;
        abajoPlano = i == 0 ? Yplano + (mostrar ? h : 0) : std::max(abajoPlano, Yplano + (mostrar ? h : 0));
        der = i == 0 ? fin : std::max(der, fin);
        abajo = i == 0 ? bajos[i] : std::max(abajo, bajos[i]);
    }
    // What lies below the block in the layout moves down as far as it grew,
    // keeping half the line band for the table.
    impCrece_ = std::clamp(abajo - abajoPlano, 0.0, std::max(0.0, Imp_Num("txtLinAlto") / 2 - impBajaCabecera_));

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
    // Two values joined by " / ", only where both hold text.
    auto barra = [](const QString& a, const QString& b) {
        return b.trimmed().isEmpty() ? a : a.trimmed().isEmpty() ? b : a + QStringLiteral(" / ") + b;
    };
    // Caption, then the value one caption width (and a blank) further right.
    auto dato = [&](const Dato& d, double Y) {
        const double X = Imp_Num(d.x);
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
            {!NSerie.isEmpty(), barra(NSerie, Chasis), "txtResSerie", "txtSerieIniX", "txtSerieIniY",
             "Matrícula/Chasis (reseña)", "Matrícula/Chasis"},
            {!marca.isEmpty(), barra(marca, Motor), "txtResMarca", "txtMarcaIniX", "txtMarcaIniY",
             "Marca/Motor (reseña)", "Marca/Motor"},
            {!Modelo.isEmpty(), barra(Modelo, Color), "txtResModelo", "txtModeloIniX", "txtModeloIniY",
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
        // A long value wraps at blanks onto more lines, never smaller than
        // its element nor cut; the vehicle items below it move down by as
        // much as it grew.
        int orden[4] = {0, 1, 2, 3};
        std::stable_sort(orden, orden + 4, [&](int a, int b) { return Imp_Num(vehiculo[a].y) < Imp_Num(vehiculo[b].y); });
        double baja = 0;
        for (const int i : orden) {
            const Dato& d = vehiculo[i];
            if (!d.hay) continue;
            const double Y = Imp_Y_Bloque(Imp_Num(d.y)) + baja;
            dato(d, Y);
            const double x = p.CurrentX();
            const double ancho = std::max(limite(d) - x, p.TextWidth(QStringLiteral("AAAA")));
            for (const QString& t : Basico::Parte_En_Lineas(d.valor, ancho, true)) {
                p.SetCurrentX(x);
                p.Print(t);
            }
            baja += std::max(0.0, p.CurrentY() - (Y + p.TextHeight(QStringLiteral("A"))));
            if (Imp_Num(d.y) < Imp_Num("txtLinIniY")) impBajoTecnicos_ = std::max(impBajoTecnicos_, p.CurrentY());
        }
        impCreceVehiculo_ = baja;
    }
    if (Imp_Marca("chAveria")) return;
    const double derecha = Imp_Num("txtLinIniX") + Imp_Num("txtLinAncho");
    const Dato averia[2] = {
        {!Descripcion.isEmpty(), Descripcion, "txtResAveria", "txtAveriaIniX", "txtAveriaIniY",
         "Desc. Avería (reseña)", "Desc. Avería"},
        {!Reparacion.isEmpty(), Reparacion, "txtResRep", "txtRepIniX", "txtRepIniY", "Rep. a efectuar (reseña)",
         "Rep. a efectuar"},
    };
    // The breakdown and the repair print whole, wrapped at blanks: the
    // repair moves below a breakdown that reaches it, and the line table
    // below both (the page flow keeps a few rows for it). They sit lower by
    // as much as the client block and the vehicle items above them grew.
    const double Ycliente = Imp_Num("txtNombreIniY");
    const double crece = std::max(impCrece_, impCreceVehiculo_);
    auto baja = [&](double y) { return Imp_Y_Bloque(y) + (y > Ycliente + 0.01 ? crece : 0); };
    double libre = 0, yAnterior = 0;   // below the breakdown when it lies above the repair
    // Half the line band is the most the texts above the table take.
    const double tope = Imp_Num("txtLinIniY") + impBajaCabecera_ + Imp_Num("txtLinAlto") / 2;
    for (const Dato& d : averia) {
        if (!d.hay) continue;
        const double Y = Imp_Num(d.y) >= yAnterior - 0.01 ? std::max(baja(Imp_Num(d.y)), libre) : baja(Imp_Num(d.y));
        yAnterior = Imp_Num(d.y);
        const bool encima = Imp_Num(d.y) < Imp_Num("txtLinIniY");
        dato(d, Y);
        const double x = p.CurrentX(), ancho = std::max(derecha - x, p.TextWidth(QStringLiteral("AAAA")));
        // Only a text longer than the room above the table is cut after its
        // last line that fits.
        const double h = p.TextHeight(QStringLiteral("A"));
        const int caben = encima && h > 0 ? std::max(1, int((tope - Y) / h + 1e-6)) : 0;
        p.SetCurrentY(Y);
        int lineas = 0;
        Basico::Imprime_Memo_Justificado(CabeceraLineas(d.valor), ancho, x, lineas, caben);
        libre = p.CurrentY();
        if (encima) impBajoTecnicos_ = std::max(impBajoTecnicos_, p.CurrentY());
    }
    Imp_Conformidad();
}

// The conformity text at its layout place, higher by as much as the page
// foot asks (Imp_Prepara_Final).
void FrmUniversal::Imp_Conformidad() {
    print::PrinterObject& p = print::Printer();
    const QString conformidad = Imp_Texto("txtConformidad");
    if (conformidad.isEmpty()) return;
    const double X = Imp_Num("txtConformidadIniX");
    p.SetCurrentX(X);
    p.SetCurrentY(Imp_Num("txtConformidadIniY") - impSube_.conformidad);
    Imp_Letra(kCabeceraTecnicos, QStringLiteral("Rep. a efectuar"));
    int lineas = 0;
    // Wrapped 1 cm before the right edge of the printable page.
    Basico::Imprime_Memo_Justificado(CabeceraLineas(conformidad), p.ScaleWidth() - 1 - X, X, lineas);
}
