#include "server/passos/Passos.h"

#include "server/DefinicaoTabela.h"

namespace EsquemaInterno {

namespace {

Tabela TabelaRefeicaoMovimentacao()
{
    Tabela t = Def(QStringLiteral("TbRefeicaoMovimentacao"))
                   .Identidade(QStringLiteral("IdRefeicaoMovimentacao"))
                   .Ref(QStringLiteral("IdCantina"), QStringLiteral("TbCantina"), true)
                   .Ref(QStringLiteral("IdProduto"), QStringLiteral("TbProduto"), true)
                   .Txt(QStringLiteral("TipoMovimentacao"), 3, true)
                   .DH(QStringLiteral("DataHoraMovimentacao"), true, QStringLiteral("{AGORA}"))
                   .Qtd(QStringLiteral("Quantidade"), true)
                   // The meal's sale price when it was made or undone: later price changes
                   // do not rewrite what the waste cost.
                   .Din(QStringLiteral("ValorPrecoVenda"), true, QStringLiteral("0"))
                   .Ref(QStringLiteral("IdUsuario"), QStringLiteral("TbUsuario"))
                   .Check(QStringLiteral("TipoMovimentacao"),
                       QStringLiteral("\"TipoMovimentacao\" IN ('PRE', 'SOB')"))
                   .Ix({ QStringLiteral("IdCantina"), QStringLiteral("DataHoraMovimentacao") })
                   .Pronta();
    // The referenced tables live in the first step's model, so the names the model would
    // derive are written here.
    for (ChaveEstrangeira& fk : t.Estrangeiras) {
        fk.Nome = QStringLiteral("FK_%1_%2").arg(t.Nome, fk.TabelaReferida);
        fk.ColunasReferidas = { fk.Colunas.first() };
    }
    return t;
}

} // namespace

// Preparing and undoing meals only moved stock; the manager could not see how much of what
// was cooked came back. Each finish now leaves one row here, in the same transaction.
QStringList InstrucoesPasso11(TMotor motor)
{
    Modelo modelo;
    modelo.Tabelas = { TabelaRefeicaoMovimentacao() };
    return motor == TMotor::SQLite ? GerarSQLite(modelo) : GerarPostgres(modelo);
}

} // namespace EsquemaInterno
