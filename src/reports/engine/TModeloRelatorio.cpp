/*
 * Provides name lookups over a template's bands and datasets, and the text names of its band,
 * object and dialog-control kinds. Both lookups return a pointer into the template's own list, or
 * null when nothing matches. Each name function maps each enumerator to a lower-camel-case word.
 */
#include "reports/engine/TModeloRelatorio.h"

const TBandaModelo* TModeloRelatorio::Banda(const QString& nome) const
{
    for (const TBandaModelo& banda : Bandas) {
        // The comparison is exact and case-sensitive, and the first band with the name wins. The
        // pointer stays valid only while Bandas is unchanged and the template is alive.
        if (banda.Nome == nome)
            return &banda;
    }
    return nullptr;
}

const TConjuntoDadosModelo* TModeloRelatorio::ConjuntoDados(const QString& nome) const
{
    for (const TConjuntoDadosModelo& conjunto : ConjuntosDados) {
        // Case is ignored here, so "Clientes" finds a dataset named "clientes". The first match
        // wins.
        if (conjunto.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &conjunto;
    }
    return nullptr;
}

QString NomeTipoBanda(TTipoBanda tipo)
{
    switch (tipo) {
    case TTipoBanda::Titulo:
        return QStringLiteral("titulo");
    case TTipoBanda::CabecalhoPagina:
        return QStringLiteral("cabecalhoPagina");
    case TTipoBanda::RodapePagina:
        return QStringLiteral("rodapePagina");
    case TTipoBanda::CabecalhoGrupo:
        return QStringLiteral("cabecalhoGrupo");
    case TTipoBanda::DadosMestre:
        return QStringLiteral("dadosMestre");
    case TTipoBanda::DadosDetalhe:
        return QStringLiteral("dadosDetalhe");
    case TTipoBanda::RodapeGrupo:
        return QStringLiteral("rodapeGrupo");
    case TTipoBanda::Sumario:
        return QStringLiteral("sumario");
    case TTipoBanda::Filha:
        return QStringLiteral("filha");
    }
    // Reached only for a value outside the enumerators, such as a cast integer. The caller then
    // gets an empty text.
    return {};
}

QString NomeTipoObjeto(TTipoObjeto tipo)
{
    switch (tipo) {
    case TTipoObjeto::Texto:
        return QStringLiteral("texto");
    case TTipoObjeto::Imagem:
        return QStringLiteral("imagem");
    case TTipoObjeto::Linha:
        return QStringLiteral("linha");
    case TTipoObjeto::Retangulo:
        return QStringLiteral("retangulo");
    case TTipoObjeto::CodigoBarras:
        return QStringLiteral("codigoBarras");
    case TTipoObjeto::CaixaMarcacao:
        return QStringLiteral("caixaMarcacao");
    case TTipoObjeto::SubRelatorio:
        return QStringLiteral("subRelatorio");
    case TTipoObjeto::TextoRico:
        return QStringLiteral("textoRico");
    }
    return {};
}

QString NomeTipoControle(TTipoControleDialogo tipo)
{
    switch (tipo) {
    case TTipoControleDialogo::Rotulo:
        return QStringLiteral("rotulo");
    case TTipoControleDialogo::Texto:
        return QStringLiteral("texto");
    case TTipoControleDialogo::Data:
        return QStringLiteral("data");
    case TTipoControleDialogo::Combo:
        return QStringLiteral("combo");
    case TTipoControleDialogo::Caixa:
        return QStringLiteral("caixa");
    case TTipoControleDialogo::ListaMarcacao:
        return QStringLiteral("listaMarcacao");
    case TTipoControleDialogo::Botao:
        return QStringLiteral("botao");
    }
    return {};
}
