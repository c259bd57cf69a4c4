#pragma once

#include "data/T_DmModeloConexao.h"
#include "reports/engine/TModeloRelatorio.h"
#include "support/ConexaoTeste.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

/// Failures show texts as text, not as bytes.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

/// Templates built in code for the engine's tests, in a monospaced font so line breaks do
/// not depend on glyph widths.
namespace RelatorioTeste {

inline TFonteModelo Mono(double tamanho = 10)
{
    TFonteModelo f;
    f.Familia = QStringLiteral("DejaVu Sans Mono");
    f.Tamanho = tamanho;
    return f;
}

inline TObjetoModelo Texto(const QString& nome, double x, double y, double largura, double altura,
    const QString& texto, bool crescer = false)
{
    TObjetoModelo o;
    o.Tipo = TTipoObjeto::Texto;
    o.Nome = nome;
    o.X = x;
    o.Y = y;
    o.Largura = largura;
    o.Altura = altura;
    o.Texto = texto;
    o.Crescer = crescer;
    o.Fonte = Mono();
    return o;
}

inline TBandaModelo Banda(
    TTipoBanda tipo, const QString& nome, double altura, QList<TObjetoModelo> objetos = {})
{
    TBandaModelo b;
    b.Tipo = tipo;
    b.Nome = nome;
    b.Altura = altura;
    b.Objetos = std::move(objetos);
    return b;
}

inline TBandaModelo Dados(
    const QString& nome, const QString& conjunto, double altura, QList<TObjetoModelo> objetos)
{
    TBandaModelo b = Banda(TTipoBanda::DadosMestre, nome, altura, std::move(objetos));
    b.ConjuntoDados = conjunto;
    return b;
}

/// A page 100 mm tall with 10 mm margins: 80 mm of room for bands.
inline TModeloRelatorio Modelo(const QString& nome = QStringLiteral("Teste"))
{
    TModeloRelatorio m;
    m.Nome = nome;
    m.LarguraPagina = 100;
    m.AlturaPagina = 100;
    return m;
}

/// Table TbLinha (Id, Grupo, Nome, Valor NUMERIC(12,2), Dia DATE) with `linhas` rows:
/// Id 1..n, Grupo "G" + (Id-1)/porGrupo + 1, Nome "Item n", Valor n * 1.5, Dia 2024-03-n.
inline void CriarLinhas(BancoTeste& banco, int linhas, int porGrupo = 1000000)
{
    const auto q = [&banco](const char* nome) {
        return banco.Nome(nome);
    };
    banco.Executar(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, %3 VARCHAR(20), "
                                  "%4 VARCHAR(60), %5 NUMERIC(12,2), %6 DATE)")
                       .arg(q("TbLinha"), q("Id"), q("Grupo"), q("Nome"), q("Valor"), q("Dia")));
    for (int i = 1; i <= linhas; ++i) {
        banco.Executar(QStringLiteral("INSERT INTO %1 VALUES (%2, 'G%3', 'Item %2', %4, '2024-03-%5')")
                           .arg(q("TbLinha"))
                           .arg(i)
                           .arg((i - 1) / porGrupo + 1)
                           .arg(QString::number(i * 1.5, 'f', 2))
                           .arg(1 + (i - 1) % 28, 2, 10, QLatin1Char('0')));
    }
}

/// The lines of a page dump that start with `tipo` (e.g. "texto").
inline QStringList Linhas(const QString& pagina)
{
    return pagina.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace RelatorioTeste
