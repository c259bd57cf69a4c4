/*
 * Measures and wraps report text with fonts built once for each family, size and style and kept in
 * a process-wide cache. Cache builds each QFont at ten pixel units per point, with hinting and
 * kerning off, and QuebrarLinhas measures with the cached metrics. Line breaks therefore depend on
 * the reference units and not on any device.
 */
#include "reports/engine/MedidaTexto.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace MedidaTexto {

namespace {

struct TFonteCache
{
    QFont Fonte;
    QFontMetricsF Metricas;
};

const TFonteCache& Cache(const TFonteModelo& f)
{
    // Entries are allocated once and never removed, so the returned references stay valid for the
    // life of the process; the hash has no lock.
    static QHash<QString, TFonteCache*> cache;
    // Example key: Arial at 10 points, bold only, gives "Arial|10|b--".
    const QString chave = f.Familia + QLatin1Char('|') + QString::number(f.Tamanho) + QLatin1Char('|')
        + QLatin1Char(f.Negrito ? 'b' : '-') + QLatin1Char(f.Italico ? 'i' : '-')
        + QLatin1Char(f.Sublinhado ? 'u' : '-');
    auto it = cache.constFind(chave);
    if (it != cache.constEnd())
        return **it;
    QFont fonte(f.Familia);
    // A 10-point font gets a pixel size of 100 reference units; a size that rounds to 0 is raised
    // to 1.
    fonte.setPixelSize(std::max(1, int(std::lround(f.Tamanho * 10))));
    fonte.setBold(f.Negrito);
    fonte.setItalic(f.Italico);
    fonte.setUnderline(f.Sublinhado);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    fonte.setKerning(false);
    auto* novo = new TFonteCache { fonte, QFontMetricsF(fonte) };
    cache.insert(chave, novo);
    return *novo;
}

} // namespace

QFont Fonte(const TFonteModelo& fonte)
{
    return Cache(fonte).Fonte;
}

double AlturaLinha(const TFonteModelo& fonte)
{
    // The size times 1.2, converted from points to millimetres: 10 points gives 12 × 25.4 / 72 ≈
    // 4.23 mm.
    return fonte.Tamanho * 1.2 * 25.4 / 72.0;
}

QStringList QuebrarLinhas(const QString& texto, const TFonteModelo& fonte, double larguraMm)
{
    const TFonteCache& c = Cache(fonte);
    // The usable width in reference units after the indent on both sides, never below one unit.
    // Example: 50 mm leaves 49 mm ≈ 1389 units.
    const double largura = std::max(1.0, (larguraMm - 2 * RecuoMm) * UnidadesPorMm);
    QStringList linhas;
    const QStringList paragrafos
        = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragrafo : paragrafos) {
        // A paragraph that fits goes out whole, empty ones included; only longer paragraphs pay
        // for a QTextLayout.
        if (c.Metricas.horizontalAdvance(paragrafo) <= largura) {
            linhas.append(paragrafo);
            continue;
        }
        QTextLayout leiaute(paragrafo, c.Fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        leiaute.setTextOption(opcao);
        leiaute.beginLayout();
        for (QTextLine linha = leiaute.createLine(); linha.isValid(); linha = leiaute.createLine()) {
            linha.setLineWidth(largura);
            // Each wrapped line is cut from the paragraph by its start and length, then trimmed of
            // the spaces left at the break.
            linhas.append(paragrafo.mid(linha.textStart(), linha.textLength()).trimmed());
        }
        leiaute.endLayout();
    }
    return linhas;
}

} // namespace MedidaTexto
