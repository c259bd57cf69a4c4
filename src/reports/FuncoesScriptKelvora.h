#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QObject;
class TFrmPesquisaGenerica;
class TLista;
class T_DmModeloDatasetPesquisa;

/// The program's functions for report scripts and expressions (category "Funções Kelvora"),
/// with the pieces they are made of, usable on their own.
namespace FuncoesScriptKelvora {

inline const QString Categoria = QStringLiteral("Funções Kelvora");

/// Registers the functions, the script classes and their constants with RegistroScript.
void Registrar();

/// Creates one search module; the multiple selection needs two of the same class.
using TCriarModulo = std::function<T_DmModeloDatasetPesquisa*(QObject* Dono)>;

/// The windows the functions open. Tests put answers in their place; an empty member means
/// the real window.
struct TJanelas
{
    /// A register's search window with an empty text: the modal result (1 when a row was
    /// picked; it is then current in the module's dtsPesquisa).
    std::function<int(T_DmModeloDatasetPesquisa& Modulo)> Pesquisa;
    /// The multiple selection over modules made by CriarModulo: the keys as "12,15,33", or empty.
    std::function<QString(const TCriarModulo& CriarModulo)> PesquisaMultipla;
    /// The check-list search, its InstrucaoSQL and SelecaoAnterior set: the modal result;
    /// TextoSelecionado holds the answer on acceptance.
    std::function<int(TFrmPesquisaGenerica& Janela)> PesquisaPadrao;
};
void DefinirJanelas(TJanelas Janelas);

/// The next half unit at or above x (1.2 -> 1.5, 1.8 -> 2); x when already on a half unit;
/// negative values mirror the positive ones (-1.2 -> -1.5).
double Arredondar05(double x);
/// Occurrences of Sub in S counted by removing each one found and searching the rest again
/// from its start, so "ab" is found twice in "aabb". An empty Sub counts 0.
int ContarSubstring(const QString& Sub, const QString& S);
/// Every occurrence of Antigo, compared ignoring letter case, replaced by Novo.
QString SubstituirTudo(const QString& S, const QString& Antigo, const QString& Novo);

/// The parts of a check-list search answer "( 3, 5 ) ### A e B".
QString RetornarId(const QString& Resultado);
QString RetornarTexto(const QString& Resultado);
int RetornarQuantidade(const QString& Resultado);

inline const QString MarcadorExpressaoAninhada
    = QStringLiteral("*** NÃO É PERMITIDO USAR EXPRESSÃO DENTRO DE EXPRESSÃO ***");
inline const QString MarcadorApostrofo
    = QStringLiteral("*** HÁ ALGUMA STRING NÃO TERMINADA CORRETAMENTE (APÓSTROFO) ***");

/// Replaces each [expression] of a text (an RTF text, typically) by its value given by
/// Avaliar (the expression without its brackets). A bracket inside an expression or an odd
/// number of apostrophes in one (RTF's escaped \' left aside) makes the whole result a
/// marker text instead. Line breaks of values become RTF line breaks.
QString ResolverExpressoes(const QString& Texto, const std::function<QVariant(const QString&)>& Avaliar);
/// The same, evaluating in the current report run when there is one, else in a script
/// engine of its own that knows the registered functions and the given parameters.
QString ResolverExpressoes(const QString& Texto, const TLista& Parametros);

} // namespace FuncoesScriptKelvora
