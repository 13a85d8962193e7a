#include "common/Basico_ListadoBandas.h"

#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Texto.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"

#include <QCheckBox>
#include <cmath>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace Basico {

QString Titulo_Listado(const QString& caption) {
    return QStringLiteral("Garvendo - ") + caption + QStringLiteral(" - ") +
           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
}

void Empieza_Listado(const QList<const ui::Grid*>& rejillas, const QString& titulo) {
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    p.SetFontName(QStringLiteral("Courier New"));
    p.SetFontBold(true);
    p.SetFontSize(10);
    for (const ui::Grid* g : rejillas)
        if (g) Orienta_Para_Grid(*g);
    Imprime_Titulo(titulo);
}

void Imprime_Grid_Titulado(ui::Grid& grid, const QString& caption, const std::function<void()>& filtros) {
    int pagina = 1;
    const QString titulo = Titulo_Listado(caption);
    Empieza_Listado({&grid}, titulo + QString::number(pagina));
    if (filtros) filtros();
    Imprime_Grid(pagina, grid, titulo);
}

void Lee_Seleccion_Listado(const QString& ini, const QList<QCheckBox*>& casillas) {
    if (!QFile::exists(ini)) {
        QStringList todos;
        for (qsizetype i = 0; i < casillas.size(); ++i) todos << QStringLiteral(" 1 ");
        files::WriteLines(ini, todos);
    }
    QStringList lines;
    files::ReadLines(ini, lines);
    int valor = 0;
    for (qsizetype i = 0; i < casillas.size(); ++i) {
        bool ok = false;
        const int leido = i < lines.size() ? lines[i].trimmed().toInt(&ok) : 0;
        if (ok) valor = leido;
        casillas[i]->setChecked(valor != 0);
    }
}

void Graba_Seleccion_Listado(const QString& ini, const QList<QCheckBox*>& casillas) {
    QStringList lines;
    for (QCheckBox* c : casillas) lines << (c->isChecked() ? QStringLiteral(" 1 ") : QStringLiteral(" 0 "));
    files::WriteLines(ini, lines);
}

void Imprime_Filtros_Listado(int numParametros) {
    print::PrinterObject& p = print::Printer();
    const int n = qBound(0, numParametros, 5);
    for (int i = 1; i <= n; ++i) {
        const double y = p.CurrentY();
        p.SetCurrentX(1000);
        p.SetFontBold(true);
        const QString etiqueta = Etiquetas_Filtro.value(i);
        p.Print(etiqueta);
        const double ancho = p.TextWidth(etiqueta);
        p.SetCurrentY(y);
        p.SetCurrentX(1000 + ancho);
        p.SetFontBold(false);
        p.Print(Valores_Filtro.value(i));
    }
    p.Print();
    p.Print();
}

void Imprime_Listado_Bandas(ui::Grid& grid, const QString& tabla, const QString& clave,
                            const QList<Columna_Listado>& columnas, const QList<QCheckBox*>& casillas,
                            const QString& cabecera, int numParametros) {
    print::PrinterObject& p = print::Printer();
    const int total = int(columnas.size());

    // The ticked columns, in box order; the slots after them are blank.
    QList<int> elegidas;
    for (int i = 0; i < total && i < casillas.size(); ++i)
        if (casillas[i]->isChecked()) elegidas << i;
    Num_Columnas_Listado = int(elegidas.size());
    for (int slot = 1; slot <= total; ++slot) {
        const bool usado = slot <= elegidas.size();
        Titulos_Listado[slot] = usado ? QString::fromUtf8(columnas[elegidas[slot - 1]].titulo) : QString();
        Anchos_Listado[slot] = usado ? columnas[elegidas[slot - 1]].ancho : 0.0;
    }

    // The codes the grid names, each once, and the first row of each code.
    QStringList codigos;
    QSet<QString> vistos;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString n = grid.TextMatrix(r, 1);
        if (n.isEmpty() || vistos.contains(n)) continue;
        vistos.insert(n);
        codigos << n;
    }
    QHash<QString, QStringList> datos;
    db::Database base = db::Database::Open(Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        QStringList campos;
        campos << QStringLiteral("[%1]").arg(clave);
        for (const auto& c : columnas) campos << QStringLiteral("[%1]").arg(QString::fromUtf8(c.campo));
        for (qsizetype desde = 0; desde < codigos.size(); desde += 400) {
            const QStringList tramo = codigos.mid(desde, 400);
            QVariantList params;
            for (const QString& n : tramo) params << n;
            const QString sql = QStringLiteral("Select ") + campos.join(QStringLiteral(", ")) +
                                QStringLiteral(" From ") + tabla + QStringLiteral(" Where [") + clave +
                                QStringLiteral("] In (") +
                                QStringList(tramo.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QStringLiteral(")");
            db::Recordset rs = base.OpenRecordset(sql, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                QStringList fila;
                const QString codigo = rs.Field(0).toString();
                for (int c = 1; c <= total; ++c) {
                    const QVariant v = rs.Field(c);
                    const auto formato = columnas[c - 1].formato;
                    fila << (v.isNull() ? QString() : formato ? formato(v) : v.toString());
                }
                if (!datos.contains(codigo)) datos.insert(codigo, fila);
            }
            rs.Close();
        }
        base.Close();
    }
    db::Err::Clear();

    print::Font letra = p.GetFont();
    letra.Name = QStringLiteral("Courier New");
    letra.Size = 10;
    letra.Bold = true;
    p.SetFont(letra);

    // A column of numbers or codes is as wide as its widest text: a number is
    // never printed cut.
    p.SetFontBold(false);
    for (int slot = 1; slot <= elegidas.size(); ++slot) {
        const int i = elegidas[slot - 1];
        if (columnas[i].ajusta) continue;
        double ancho = Anchos_Listado[slot];
        for (const QStringList& fila : std::as_const(datos))
            if (i < fila.size() && EsNumero(fila[i])) ancho = std::max(ancho, p.TextWidth(fila[i].trimmed()) + 180);
        Anchos_Listado[slot] = ancho;
    }
    // A column of words is never narrower than its widest word, up to the
    // page's width: a word is broken only where the page cannot hold it.
    QHash<int, double> palabras;   // by slot, at the list's size
    {
        const double pagina = p.ScaleWidth() - 800;
        const double tamano = p.FontSize();
        static const QRegularExpression blancos(QStringLiteral("\\s+"));
        for (int slot = 1; slot <= elegidas.size(); ++slot) {
            const int i = elegidas[slot - 1];
            QSet<QString> vistas;
            double ancho = 0;
            for (const QStringList& fila : std::as_const(datos)) {
                if (i >= fila.size() || fila[i].isEmpty() || EsNumero(fila[i])) continue;
                for (const QString& w : fila[i].split(blancos, Qt::SkipEmptyParts))
                    if (!vistas.contains(w)) {
                        vistas.insert(w);
                        ancho = std::max(ancho, p.TextWidth(w) + 180);
                    }
            }
            ancho = std::min(ancho, pagina);
            palabras[slot] = ancho / std::max(1.0, tamano);
            Anchos_Listado[slot] = std::max(Anchos_Listado[slot], ancho);
        }
    }
    p.SetFontBold(true);
    // A last band of a few narrow columns is folded into the others before
    // it takes pages of its own: landscape when that needs fewer bands and
    // no more sheets, else a smaller type (the widths with it), down to 7
    // points. Sheets are reckoned from the lines the rows take.
    const QList<double> anchos = Anchos_Listado;
    QList<int> lineasFilas;
    p.SetFontBold(false);
    for (const QString& codigo : std::as_const(codigos)) {
        const auto it = datos.constFind(codigo);
        if (it == datos.constEnd()) continue;
        int lineas = 1;
        for (int slot = 1; slot <= elegidas.size(); ++slot) {
            const QString& texto = it.value().at(elegidas[slot - 1]);
            if (!texto.isEmpty() && !EsNumero(texto))
                lineas = qMax(lineas, int(Parte_En_Lineas(texto, Anchos_Listado[slot] - 150, true).size()));
        }
        lineasFilas << lineas;
    }
    const double alto10 = p.TextHeight(QStringLiteral("A"));
    p.SetFontBold(true);
    auto bandas = [&] { return Bandas_Listado(p.ScaleWidth() - 800); };
    // The sheets the list takes at a size: its pages, filled as below, times
    // its bands.
    auto hojas = [&](double tamano) {
        // A row of n lines is n lines and the margins of one high.
        const double h = alto10 * tamano / 10, limite = p.ScaleHeight() - 2250;
        const double arribaResto = 300 + 3 * h;
        auto altoFila = [h](int n) { return h * (n + 0.4); };
        int paginas = 0;
        for (qsizetype k = 0; k < lineasFilas.size();) {
            ++paginas;
            double altura = (paginas == 1 ? p.CurrentY() + 7 * h : arribaResto) + altoFila(1);
            bool tomada = false;
            while (k < lineasFilas.size() &&
                   (!tomada || (altura < limite && altura + altoFila(lineasFilas[k]) <= p.ScaleHeight()))) {
                altura += altoFila(lineasFilas[k++]);
                tomada = true;
            }
        }
        return double(std::max(1, paginas)) * double(bandas().size());
    };
    auto estrecha = [&] {
        const QList<QList<int>> b = bandas();
        if (b.size() < 2) return false;
        double propio = 0;
        for (int c : b.last())
            if (c != b.first().value(0)) propio += Anchos_Listado[c];
        return propio <= (p.ScaleWidth() - 800) / 2;
    };
    if (estrecha()) {
        const qsizetype vertical = bandas().size();
        const double hojasVertical = hojas(10);
        const int orientacion = p.Orientation();
        if (orientacion == print::vbPRORPortrait) p.SetDocumentOrientation(print::vbPRORLandscape);
        if (orientacion != print::vbPRORPortrait || bandas().size() >= vertical || hojas(10) >= hojasVertical) {
            p.SetDocumentOrientation(orientacion);
            bool plegada = false;
            for (double tamano = 9.5; tamano >= Basico::kLetraMinima && !plegada; tamano -= 0.5) {
                for (int slot = 1; slot <= elegidas.size(); ++slot) Anchos_Listado[slot] = anchos[slot] * tamano / 10;
                if (bandas().size() < vertical) {
                    p.SetFontSize(tamano);
                    plegada = true;
                }
            }
            if (!plegada) Anchos_Listado = anchos;
        }
    }
    // In each band the columns that wrap share the width the band leaves,
    // so that they wrap as little as the page allows. A column that heads
    // every band keeps its width.
    const double anchoUtil = p.ScaleWidth() - 800;
    const QList<QList<int>> bandasFinales = Bandas_Listado(anchoUtil);
    QHash<int, int> enBandas;
    for (const QList<int>& b : bandasFinales)
        for (int c : b) ++enBandas[c];
    auto ensanchable = [&](int slot) {
        return slot >= 1 && slot <= elegidas.size() && columnas[elegidas[slot - 1]].ajusta && enBandas.value(slot) == 1;
    };
    // What each such column needs to print its widest text on one line, and
    // the least it takes: its title, and its widest text up to 900 twips.
    QHash<int, double> quiere, menos;
    for (int slot = 1; slot <= elegidas.size(); ++slot) {
        if (!ensanchable(slot)) continue;
        p.SetFontBold(false);
        double w = 0;
        for (const QStringList& fila : std::as_const(datos))
            if (elegidas[slot - 1] < fila.size()) w = std::max(w, p.TextWidth(fila[elegidas[slot - 1]]));
        quiere[slot] = w + 180;
        p.SetFontBold(true);
        menos[slot] = std::max({p.TextWidth(Titulos_Listado[slot]) + 180, std::min(900.0, quiere[slot]),
                                std::min(palabras.value(slot) * p.FontSize(), Anchos_Listado[slot])});
    }
    p.SetFontBold(false);
    for (const QList<int>& b : bandasFinales) {
        // The room of the band's wrapping columns, shared in proportion to
        // what their texts need, so that they take alike many lines: none
        // below its least, none above what it wants while another still
        // wants more; what is left then widens them all.
        double sitio = anchoUtil - 1;   // a twip short: the bands stay as they are
        QList<int> abiertas;
        for (int c : b) {
            if (ensanchable(c))
                abiertas << c;
            else
                sitio -= Anchos_Listado[c];
        }
        double minimo = 0;
        for (int c : abiertas) minimo += menos.value(c);
        if (abiertas.isEmpty() || sitio < minimo) continue;   // the widths as they are
        const QList<int> todas = abiertas;
        QList<double> menosB, quiereB;
        for (int c : todas) {
            menosB << menos.value(c);
            quiereB << quiere.value(c);
        }
        const QList<double> anchos = Reparte_Ancho(sitio, menosB, quiereB);
        for (qsizetype k = 0; k < todas.size(); ++k) Anchos_Listado[todas[k]] = anchos[k];
        if (sitio > 0.5) {
            double total = 0;
            for (int c : todas) total += Anchos_Listado[c];
            for (int c : todas) Anchos_Listado[c] += sitio * Anchos_Listado[c] / total;
        }
    }

    // The rows found, in the grid's order, with the lines they take.
    p.SetFontBold(false);
    QList<Fila_Listado> filas;
    const int ultima = grid.Rows() - 1;
    for (int fila = 1; fila <= ultima; ++fila) {
        grid.SetRow(fila);
        const auto it = datos.constFind(grid.TextMatrix(fila, 1));
        if (it == datos.constEnd()) continue;
        Fila_Listado f;
        int lineas = 1;
        for (int slot = 1; slot <= elegidas.size(); ++slot) {
            const QString texto = it.value().at(elegidas[slot - 1]);
            f.Celdas[slot] = texto;
            // Lines as the cell prints them: wrapped inside its box.
            if (!texto.isEmpty() && !EsNumero(texto))
                lineas = qMax(lineas, int(Parte_En_Lineas(texto, Anchos_Listado[slot] - 150, true).size()));
        }
        f.Lineas = lineas;
        filas << f;
    }

    p.SetCurrentY(300);
    p.Print();
    p.Print();
    p.Print();
    Imprime_Filtros_Listado(numParametros);
    const double arriba = p.CurrentY();
    // Later sheets start their table under the three blank lines at 300.
    const double arribaResto = 300 + 3 * p.TextHeight(QStringLiteral("A"));
    // Each band fills its own sheets: a row starts above the foot margin
    // and ends on the page, as in every printed table. The sheets of a band
    // are numbered 1, 2 ... with its letter; the code heads every band.
    const double alto = p.ScaleHeight(), limite = alto - 2250;
    if (ultima >= 1) {
        for (qsizetype k = 0; k < bandasFinales.size(); ++k) {
            const QList<int>& banda = bandasFinales[k];
            const QString letra = k < 6 ? QStringLiteral(".") + QChar(u'A' + int(k)) : QString();
            // The first row of each sheet of the band.
            auto alto_ = [&](qsizetype f) { return Alto_Fila_Listado(Lineas_Fila_Banda(filas[f], banda)); };
            p.SetFontBold(false);
            QList<qsizetype> inicios;
            for (qsizetype i = 0; i < filas.size() || inicios.isEmpty();) {
                const bool primera = k == 0 && inicios.isEmpty();
                inicios << i;
                double y = (primera ? arriba : arribaResto) + Alto_Fila_Listado(1);
                for (qsizetype tomadas = 0; i < filas.size(); ++i, ++tomadas) {
                    const double fh = alto_(i);
                    if (tomadas > 0 && !(y < limite && y + fh <= alto)) break;
                    y += fh;
                }
            }
            // No row alone on the band's last sheet while the sheet before
            // can spare one and keep two: the last sheet takes it too.
            if (inicios.size() >= 2) {
                const qsizetype ultima = inicios.back(), previa = inicios[inicios.size() - 2];
                const double y = arribaResto + Alto_Fila_Listado(1) + alto_(ultima - 1);
                if (filas.size() - ultima == 1 && ultima - previa >= 3 && y < limite && y + alto_(ultima) <= alto)
                    inicios.back() = ultima - 1;
            }
            for (qsizetype pg = 0; pg < inicios.size(); ++pg) {
                const int pagina = int(pg) + 1;
                const bool primera = k == 0 && pg == 0;
                Filas_Listado = QList<Fila_Listado>(1);
                Num_Filas_Listado = 0;
                const qsizetype hasta = pg + 1 < inicios.size() ? inicios[pg + 1] : filas.size();
                for (qsizetype i = inicios[pg]; i < hasta; ++i) {
                    Filas_Listado << filas[i];
                    ++Num_Filas_Listado;
                }
                if (!primera) {
                    p.SetCurrentY(300);
                    p.Print();
                    p.Print();
                    p.Print();
                }
                Imprime_Banda_Listado(Titulo_Listado(cabecera) + QString::number(pagina) + letra, banda);
            }
        }
    }
    p.EndDoc();
}

}  // namespace Basico
