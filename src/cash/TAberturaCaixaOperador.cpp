/*
 * Decides whether a user's open cash openings allow a money operation. Localizar reads them from
 * the register module and passes them to Avaliar; the result carries either the accepted opening
 * or a refusal text built with Introducao.
 */
#include "cash/TAberturaCaixaOperador.h"

#include "registers/TDmCaixa.h"

TAberturaCaixaOperador::TResultado TAberturaCaixaOperador::Avaliar(
    const QList<TAbertura>& Abertas, const QDate& Hoje, const QString& NomeUsuario, TOperacao Operacao)
{
    TResultado resultado;
    // Exactly one open opening is required. Zero and several are both refused with the same
    // sentence, which differs only in "none" or "more than one".
    if (Abertas.size() != 1) {
        resultado.Mensagem = Introducao(Operacao)
            + (Abertas.isEmpty() ? QStringLiteral("não existe nenhuma")
                                 : QStringLiteral("existe mais de uma"))
            + QStringLiteral(" abertura de caixa por \"") + NomeUsuario + QStringLiteral("\".");
        return resultado;
    }
    const TAbertura& abertura = Abertas.first();
    const QDate dia = abertura.DataHoraAbertura.date();
    // Only the date of the opening counts: one made yesterday at 23:00 is refused today, while one
    // from today at any hour is accepted, and so is one dated after today.
    if (Hoje > dia) {
        resultado.Mensagem = QStringLiteral("O caixa foi aberto no dia ")
            + dia.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" e ainda não foi fechado. Para movimentá-lo, é necessário que ele seja fechado "
                             "e reaberto.");
        return resultado;
    }
    resultado.Aceita = true;
    resultado.Abertura = abertura;
    return resultado;
}

TAberturaCaixaOperador::TResultado TAberturaCaixaOperador::Localizar(
    TDmCaixa& Caixa, int IdUsuario, const QString& NomeUsuario, TOperacao Operacao, const QDate& Hoje)
{
    TDataSet& ds = *Caixa.dts;
    ds.Close();
    Caixa.FiltrarAbertosPorUsuario(IdUsuario);
    ds.Open();
    QList<TAbertura> abertas;
    for (ds.First(); !ds.Eof(); ds.Next())
        abertas << TAbertura { ds.FieldByName(QStringLiteral("IdCaixaAbertura"))->AsInteger(),
            ds.FieldByName(QStringLiteral("NomeCaixa"))->AsString(),
            ds.FieldByName(QStringLiteral("DataHoraAbertura"))->AsDateTime(),
            ds.FieldByName(QStringLiteral("NomeUsuario"))->AsString() };
    // The cursor is put back on the first row because the list stays open and filtered for the
    // caller.
    ds.First();
    return Avaliar(abertas, Hoje, NomeUsuario, Operacao);
}

QString TAberturaCaixaOperador::Introducao(TOperacao Operacao)
{
    switch (Operacao) {
    case TOperacao::VendaDireta:
        return QStringLiteral("Não é possível inicializar a venda direta, uma vez que ");
    case TOperacao::Credito:
        return QStringLiteral("Não é possível inicializar a operação, uma vez que ");
    case TOperacao::DevolucaoDinheiro:
        break;
    }
    // DevolucaoDinheiro breaks out of the switch to reach this return, which also serves any value
    // outside the enum.
    return QStringLiteral("Não é possível efetuar a devolução em dinheiro, uma vez que ");
}
