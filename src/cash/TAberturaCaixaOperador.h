#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDmCaixa;

/// The rule by which a money window finds the operator's open cash opening and accepts it
/// or refuses with the message the window shows (error icon, the window's caption as title).
class TAberturaCaixaOperador
{
public:
    /// The window asking: it gives the lead-in of the "none or several" message.
    enum class TOperacao { VendaDireta, Credito, DevolucaoDinheiro };

    struct TAbertura
    {
        int IdCaixaAbertura = 0;
        QString NomeCaixa;
        QDateTime DataHoraAbertura;
        QString NomeUsuario;
    };

    struct TResultado
    {
        bool Aceita = false;
        TAbertura Abertura; ///< the accepted opening
        QString Mensagem; ///< why not, when refused
    };

    /// The rule on the open openings found for the user.
    static TResultado Avaliar(
        const QList<TAbertura>& Abertas, const QDate& Hoje, const QString& NomeUsuario, TOperacao Operacao);
    /// Reads the user's open openings through the register module (its list is left filtered
    /// and open) and applies the rule.
    static TResultado Localizar(TDmCaixa& Caixa, int IdUsuario, const QString& NomeUsuario,
        TOperacao Operacao, const QDate& Hoje = QDate::currentDate());

    static QString Introducao(TOperacao Operacao);
};
