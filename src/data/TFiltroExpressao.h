#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>
#include <memory>

/// A local filter expression over a dataset's fields, compiled once and evaluated per row.
///
/// Grammar (keywords without case): expr = and { OR and }; and = not { AND not };
/// not = NOT not | "(" expr ")" | comparison; comparison = operand op operand |
/// operand IS [NOT] NULL | operand [NOT] LIKE operand | operand [NOT] IN "(" operand {"," operand} ")";
/// op = "=" | "<>" | "!=" | "<" | ">" | "<=" | ">="; operand = field name (plain identifier
/// or in [brackets]) | 'text' ('' is one quote) | number (integer or with ".", optionally
/// negative) | TRUE | FALSE | NULL.
/// LIKE uses "%" and "*" for any run and "_" for one character. A comparison with a null
/// operand is false (only IS NULL matches nulls); it stays so under NOT, so "NOT (X = 1)",
/// like "X <> 1", rejects a null X. Values compare with CompararValores.
class TFiltroExpressao
{
public:
    /// Field name -> column index; returns -1 for an unknown name.
    using ResolverCampo = std::function<int(const QString& nome)>;
    /// Column index -> the current row's value.
    using LerValor = std::function<QVariant(int indice)>;

    /// Compiles the text. A syntax error or an unknown field raises EDatabaseError with
    /// a message naming the problem and the expression. An empty (blank) text gives an
    /// expression that accepts every row.
    static std::shared_ptr<const TFiltroExpressao> Compilar(
        const QString& expressao, const ResolverCampo& resolver, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    virtual ~TFiltroExpressao() = default;
    virtual bool Avaliar(const LerValor& ler) const = 0;
    /// The field indexes the expression reads (for re-filtering only when they change).
    virtual QList<int> CamposUsados() const = 0;
};

/// A LIKE pattern compiled once and matched against many texts: "%" and "*" match any run
/// of characters (also none), "_" exactly one; every other character matches itself (with
/// the given case sensitivity). The whole text must match.
class TPadraoLike
{
public:
    explicit TPadraoLike(const QString& padrao, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    bool Corresponde(QStringView texto) const;

private:
    enum class Forma { Geral, Igual, Prefixo, Sufixo, Contem, Tudo };
    Forma m_forma = Forma::Geral;
    QString m_padrao; // "*" turned into "%", runs of "%" merged; case-folded when insensitive
    QString m_literal; // the fixed part of the simple forms
    Qt::CaseSensitivity m_cs;
};
