/*
 * Defines the tables of the first schema step as a list of Tabela values, each built by a chain of
 * calls on Def and closed by Pronta. The Check and Unica calls declare the table's constraints.
 * The audit trail code and the vwCliente code read several of these columns by name.
 */
#include "server/DefinicaoTabela.h"
#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {
using T = TipoColuna;
}

// Each call builds the list anew. Any table a definition refers to is defined earlier or is the
// table itself; keep that order when adding tables. TbLog's ValorChave1..5 widths of 50 and
// ChaveDescricao width of 299 match the cuts that InsercaoAuditoria makes.
QList<Tabela> TabelasPasso1()
{
    QList<Tabela> l;

    // Changes to TbVersaoEsquema stay out of the audit trail, as do those to TbLog, TbCache and
    // TbControleVersao2 (TabelasNaoAuditadas).
    l << Def("TbVersaoEsquema").Id("Passo").Txt("Descricao", 200).DH("DataHora", true, "{AGORA}").Pronta();

    // LinhaUnica allows only IdParametroGlobal 1, the row that DadosIniciaisPasso1 inserts.
    // NomeViewIntegracao holds the catalog spelling written by DefinirVisaoIntegracao, or NULL
    // when integration is off. AtualizadorProxySenha contains Senha, so the audit trail records
    // only that it changed.
    l << Def("TbParametroGlobal")
             .Id("IdParametroGlobal")
             .Int("AtualizadorVersaoBD")
             .Int("AtualizadorArquivoRemotoVersao")
             .Txt("AtualizadorArquivoRemotoURL", 250)
             .Txt("AtualizadorProxyServidor", 100)
             .Int("AtualizadorProxyPorta")
             .Txt("AtualizadorProxyUsername", 20)
             .Txt("AtualizadorProxySenha", 20)
             .Txt("NomeViewIntegracao", 100)
             .Txt("TituloCampoClienteAgrupamento1", 20)
             .Txt("TituloCampoClienteAgrupamento2", 20)
             .Txt("TituloCampoClienteAgrupamento3", 20)
             .Txt("TituloCampoClienteAgrupamento4", 20)
             .Txt("TituloCampoClienteAgrupamento5", 20)
             .Int("KelvoBackup_ArquivoRemotoVersao")
             .Txt("KelvoBackup_ArquivoRemotoURL", 250)
             .Txt("KelvoBackup_PastaDestinoBackup", 250)
             .Memo("CabecalhoPersonalizado")
             .Bin("LogotipoEsquerda")
             .Bin("LogotipoDireita")
             .Flag("StImprimirComprovantePosEntregaProduto")
             .Check("LinhaUnica", "\"IdParametroGlobal\" = 1")
             .Pronta();

    // One-row table whose typed spare columns the client joins "ON 1=1".
    l << Def("TbCache")
             .Id("IdCache")
             .Txt("CampoVarchar50", 50)
             .Col("CampoBit", T::Flag)
             .Check("LinhaUnica", "\"IdCache\" = 1")
             .Pronta();

    l << Def("TbControleVersao2")
             .Identidade("IdControleVersao2")
             .Int("NumeroVersao", true)
             .DH("DataLiberacao")
             .Txt("Modulo", 10)
             .Flag("StVisivelApenasSuporte")
             .Txt("ListaUnidadeVisivel", 255)
             .Txt("ListaUnidadeNaoVisivel", 255)
             .Memo("Descricao")
             .Ix({ "NumeroVersao" })
             .Pronta();

    // Audit trail and the release notes each user has read (StExcluido = 1). No foreign key
    // to TbUsuario: the trail outlives deleted users.
    l << Def("TbLog")
             .Identidade("IdLog")
             .Txt("Tabela", 50, true)
             .Int("IdUsuario")
             .Txt("Operacao", 1)
             .DH("DataHora", true, "{AGORA}")
             .Txt("ValorChave1", 50)
             .Txt("ValorChave2", 50)
             .Txt("ValorChave3", 50)
             .Txt("ValorChave4", 50)
             .Txt("ValorChave5", 50)
             .Txt("ChaveDescricao", 299)
             .Memo("TextoLog")
             .Flag("StExcluido")
             .Ix({ "Tabela", "ValorChave1" })
             .Ix({ "DataHora" })
             .Ix({ "IdUsuario", "Tabela" })
             .Pronta();

    // Senha is wide enough for salted hashes, not only the 20-digit scrambled form.
    l << Def("TbUsuario")
             .Id("IdUsuario")
             .Txt("Login", 15, true)
             .Txt("Senha", 200)
             .Txt("NomeUsuario", 40, true)
             .Int("TempoProtecaoTela", true, "5")
             .Flag("StAtivo", "1")
             .Unica({ "Login" })
             .Ix({ "NomeUsuario" })
             .Pronta();

    // NomeGrupo becomes the audit label of this table, by the Nome-plus-table-name rule of
    // ColunaDescricaoAuditoria.
    l << Def("TbGrupo").Id("IdGrupo").Txt("NomeGrupo", 50, true).Pronta();

    // This table has no Nome or Descricao column, so the audit trail labels its rows by key values
    // alone.
    l << Def("TbUsuarioGrupo")
             .Id("IdUsuario")
             .Id("IdGrupo")
             .Fk("IdUsuario", "TbUsuario")
             .Fk("IdGrupo", "TbGrupo")
             .Ix({ "IdGrupo" })
             .Pronta();

    // IdFuncionalidade holds the program's Funcionalidade numbers, the same kind of value that
    // Passo10 writes into TbRelatorioFuncionalidade.
    l << Def("TbFuncionalidadeGrupo")
             .Id("IdGrupo")
             .Id("IdFuncionalidade")
             .Col("TipoAcesso", T::InteiroCurto, 0, true)
             .Fk("IdGrupo", "TbGrupo")
             .Pronta();

    // NomeCantina labels the audit rows of canteens, by the Nome-plus-table-name rule.
    l << Def("TbCantina").Id("IdCantina").Txt("NomeCantina", 50, true).Flag("StAtivo", "1").Pronta();

    l << Def("TbUsuarioCantina")
             .Id("IdUsuario")
             .Id("IdCantina")
             .Fk("IdUsuario", "TbUsuario")
             .Fk("IdCantina", "TbCantina")
             .Ix({ "IdCantina" })
             .Pronta();

    // The integration branch of vwCliente reads NomeClienteTipo, StPermiteSaldoNegativo and
    // ValorMaximoConsumoDiario from here. The last two get the ClienteTipo_ prefix so they do not
    // clash with the client's own ValorMaximoConsumoDiario.
    l << Def("TbClienteTipo")
             .Id("IdClienteTipo")
             .Txt("NomeClienteTipo", 30, true)
             .Flag("StPermiteSaldoNegativo")
             .Din("ValorMaximoConsumoDiario", true, "0")
             .Pronta();

    // Every client, whatever keeps its personal data: type, cards, limits, discount, notes
    // and the grouping fields of the academic data. ChaveCliente is "R" + the key of
    // TbClienteNaoIntegrado for the clients the program keeps.
    l << Def("TbCliente")
             .Identidade("IdCliente")
             .Txt("ChaveCliente", 20, true)
             .Ref("IdClienteTipo", "TbClienteTipo", true)
             .Din("ValorMaximoConsumoDiario")
             .Int("NumeroCartaoPermanente")
             .Col("PercentualDescontoAutomatico", T::Percentual, 0, true, "0")
             .Memo("Observacoes")
             .Txt("CampoAgrupamento1", 100)
             .Txt("CampoAgrupamento2", 100)
             .Txt("CampoAgrupamento3", 100)
             .Txt("CampoAgrupamento4", 100)
             .Txt("CampoAgrupamento5", 100)
             .Unica({ "ChaveCliente" })
             .Unica({ "NumeroCartaoPermanente" })
             .Ix({ "IdClienteTipo" })
             .Pronta();

    // Personal data and photo of the clients the program keeps itself.
    l << Def("TbClienteNaoIntegrado")
             .Identidade("ChaveCliente")
             .Ref("IdCliente", "TbCliente")
             .Txt("NomeCliente", 50, true)
             .Txt("Login", 15)
             .Txt("Senha", 200)
             .Txt("Sexo", 1)
             .DH("DataNascimento")
             .Txt("RG", 20)
             .Txt("Email", 40)
             .Txt("Fone", 20)
             .Txt("Celular", 20)
             .Txt("Logradouro", 50)
             .Txt("Complemento", 30)
             .Txt("Bairro", 40)
             .Txt("Cidade", 40)
             .Txt("UF", 2)
             .Txt("Cep", 9)
             .Bin("Foto")
             .Unica({ "IdCliente" })
             .Ix({ "NomeCliente" })
             .Ix({ "Login" })
             .Pronta();

    // A rotating card is lent to at most one client, and a client holds at most one.
    l << Def("TbCartaoRotativo")
             .Id("NumeroCartaoRotativo")
             .Int("IdClienteVinculado")
             .Fk("IdClienteVinculado", "TbCliente")
             .Unica({ "IdClienteVinculado" })
             .Pronta();

    // An account belongs to a client, or to a rotating card that is not a client's (card 0
    // of the direct sales, visitors' cards). The balance and the consumption of the last day
    // with consumption are kept here and changed only by atomic increments.
    l << Def("TbConta")
             .Identidade("IdConta")
             .Ref("IdCliente", "TbCliente")
             .Ref("NumeroCartaoRotativo", "TbCartaoRotativo")
             .Din("SaldoAtual", true, "0")
             .Col("DataConsumoDiario", T::Data)
             .Din("ValorConsumoDiario", true, "0")
             .Unica({ "IdCliente" })
             .Unica({ "NumeroCartaoRotativo" })
             .Check("Dono", "\"IdCliente\" IS NOT NULL OR \"NumeroCartaoRotativo\" IS NOT NULL")
             .Pronta();

    // When NomeProdutoGrupo is NULL, the audit label falls back through COALESCE to
    // "TbProdutoGrupo: " followed by the key.
    l << Def("TbProdutoGrupo").Id("IdProdutoGrupo").Txt("NomeProdutoGrupo", 40).Pronta();

    // NomeProduto is the audit label. TbLancamentoConsumoItem, TbProdutoMovimentacaoItem and
    // TbProdutoReceita all refer to products, as does TbRefeicaoMovimentacao of step 11.
    l << Def("TbProduto")
             .Id("IdProduto")
             .Txt("CodigoProduto", 15)
             .Txt("NomeProduto", 50, true)
             .Txt("TipoProduto", 3, true)
             .Din("ValorPrecoVenda")
             .Txt("DescricaoUnidade", 50)
             .Memo("DescricaoPreparoReceita")
             .Flag("StAtivo", "1")
             .Flag("StProdutoRefeicao")
             .Ref("IdProdutoGrupo", "TbProdutoGrupo")
             .Ix({ "CodigoProduto" })
             .Ix({ "NomeProduto" })
             .Ix({ "IdProdutoGrupo" })
             .Pronta();

    // Stock per product and canteen; QtdeEstoque is changed only by atomic increments.
    l << Def("TbProdutoEstoque")
             .Id("IdProduto")
             .Id("IdCantina")
             .Qtd("QtdeEstoqueMinimo")
             .Qtd("QtdeEstoque", true, "0")
             .Fk("IdProduto", "TbProduto")
             .Fk("IdCantina", "TbCantina")
             .Ix({ "IdCantina" })
             .Pronta();

    // A recipe row gives how much of IdProduto the prepared product IdProdutoPreparado uses. The
    // Ingrediente check forbids a product listed as its own ingredient.
    l << Def("TbProdutoReceita")
             .Id("IdProdutoPreparado")
             .Id("IdProduto")
             .Qtd("QtdeUtilizada", true)
             .Txt("Comentario", 500)
             .Fk("IdProduto", "TbProduto")
             .Fk("IdProdutoPreparado", "TbProduto")
             .Ix({ "IdProduto" })
             .Check("Ingrediente", "\"IdProduto\" <> \"IdProdutoPreparado\"")
             .Pronta();

    // NomeFornecedor labels the audit rows and is indexed for name searches.
    l << Def("TbFornecedor")
             .Id("IdFornecedor")
             .Txt("NomeFornecedor", 100, true)
             .Txt("Logradouro", 80)
             .Txt("Numero", 15)
             .Txt("Complemento", 15)
             .Txt("Bairro", 40)
             .Txt("Cidade", 40)
             .Txt("Estado", 2)
             .Txt("CEP", 9)
             .Txt("Telefone", 20)
             .Txt("Fax", 20)
             .Ix({ "NomeFornecedor" })
             .Pronta();

    // No Nome column exists here, so the audit trail labels rows with Descricao when that column
    // is of type Texto.
    l << Def("TbTipoAjusteEstoque").Id("IdTipoAjusteEstoque").Txt("Descricao", 40, true).Pronta();

    // NomeCaixa labels the audit rows of cash registers.
    l << Def("TbCaixa")
             .Id("IdCaixa")
             .Ref("IdCantina", "TbCantina", true)
             .Txt("NomeCaixa", 30, true)
             .Flag("StAtivo", "1")
             .Ix({ "IdCantina" })
             .Pronta();

    l << Def("TbCaixaUsuario")
             .Id("IdCaixa")
             .Id("IdUsuario")
             .Fk("IdCaixa", "TbCaixa")
             .Fk("IdUsuario", "TbUsuario")
             .Ix({ "IdUsuario" })
             .Pronta();

    // The key is the three-letter code itself, not a generated number. DIN, CHQ and CHP come from
    // DadosIniciaisPasso1, and opening balances and cash postings refer to them by code.
    l << Def("TbCaixaTipoRecebimento")
             .Txt("CdTipoRecebimento", 3, true)
             .Pk({ "CdTipoRecebimento" })
             .Txt("NomeTipoRecebimento", 20, true)
             .Flag("StAtivo", "1")
             .Pronta();

    // IdCaixaAberturaAnterior refers back to this same table, so openings can form a chain.
    l << Def("TbCaixaAbertura")
             .Identidade("IdCaixaAbertura")
             .Ref("IdCaixa", "TbCaixa", true)
             .DH("DataHoraAbertura", true, "{AGORA}")
             .Ref("IdUsuarioAbertura", "TbUsuario", true)
             .DH("DataHoraFechamento")
             .Ref("IdUsuarioFechamento", "TbUsuario")
             .Ref("IdCaixaAberturaAnterior", "TbCaixaAbertura")
             .Ix({ "IdCaixa", "IdCaixaAbertura" })
             .Ix({ "IdCaixa", "DataHoraAbertura" })
             .Ix({ "IdUsuarioAbertura", "DataHoraFechamento" })
             .Ix({ "DataHoraFechamento" })
             .Pronta();

    // Balance of one opening per payment type: the initial balance carried over at the
    // opening and the running total of its postings, changed only by atomic increments.
    l << Def("TbCaixaAberturaSaldo")
             .Id("IdCaixaAbertura")
             .Txt("CdTipoRecebimento", 3, true)
             .Pk({ "IdCaixaAbertura", "CdTipoRecebimento" })
             .Din("SaldoInicial", true, "0")
             .Din("TotalMovimentado", true, "0")
             .Fk("IdCaixaAbertura", "TbCaixaAbertura")
             .Fk("CdTipoRecebimento", "TbCaixaTipoRecebimento")
             .Pronta();

    // A reversal is a movement of its own that names the movement it reverses.
    l << Def("TbCaixaMovimentacao")
             .Identidade("IdCaixaMovimentacao")
             .Ref("IdCaixaAbertura", "TbCaixaAbertura", true)
             .DH("DataHoraMovimentacao", true, "{AGORA}")
             .Txt("Observacao", 255)
             .Ref("IdCaixaMovimentacaoEstornada", "TbCaixaMovimentacao")
             .Ref("IdUsuarioEstorno", "TbUsuario")
             .Ref("IdUsuarioAutorizacaoEstorno", "TbUsuario")
             .Ix({ "IdCaixaAbertura", "DataHoraMovimentacao" })
             .Ix({ "IdCaixaMovimentacaoEstornada" })
             .Ix({ "DataHoraMovimentacao" })
             .Pronta();

    // Each posting names its movement and its payment type by the codes of TbCaixaTipoRecebimento.
    // The CHQ_ columns describe a cheque.
    l << Def("TbCaixaLancamento")
             .Identidade("IdCaixaLancamento")
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao", true)
             .Txt("CdCaixaTipoLancamento", 3, true)
             .Txt("CdTipoRecebimento", 3, true)
             .Din("Valor", true, "0")
             .Txt("CHQ_CodigoBanco", 3)
             .Txt("CHQ_NumeroCheque", 10)
             .Txt("CHQ_SerieCheque", 5)
             .DH("CHQ_DataParaDeposito")
             .Txt("CHQ_NomeTitular", 50)
             .Txt("CHQ_TelefoneTitular", 20)
             .Txt("CHQ_CPFCNPJTitular", 18)
             .Fk("CdTipoRecebimento", "TbCaixaTipoRecebimento")
             .Ix({ "IdCaixaMovimentacao" })
             .Ix({ "CdTipoRecebimento" })
             .Pronta();

    // A consumption is charged to an account (IdConta) rather than to a client, so the card
    // accounts of TbConta can consume too. ValorDesconto defaults to 0.
    l << Def("TbLancamentoConsumo")
             .Identidade("IdLancamentoConsumo")
             .Ref("IdConta", "TbConta", true)
             .DH("DataHoraConsumo", true, "{AGORA}")
             .Ref("IdCantina", "TbCantina", true)
             .Int("NumeroCartaoUtilizado")
             .Ref("IdUsuarioAtendente", "TbUsuario")
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao")
             .Din("ValorDesconto", true, "0")
             .Ix({ "IdCantina", "DataHoraConsumo" })
             .Ix({ "IdConta", "DataHoraConsumo" })
             .Ix({ "DataHoraConsumo" })
             .Ix({ "IdCaixaMovimentacao" })
             .Ix({ "IdUsuarioAtendente" })
             .Pronta();

    // The item keeps its own PrecoUnitario, apart from TbProduto.ValorPrecoVenda.
    l << Def("TbLancamentoConsumoItem")
             .Identidade("IdLancamentoConsumoItem")
             .Ref("IdLancamentoConsumo", "TbLancamentoConsumo", true)
             .Ref("IdProduto", "TbProduto", true)
             .Qtd("Quantidade", true)
             .Din("PrecoUnitario")
             .Ix({ "IdLancamentoConsumo" })
             .Ix({ "IdProduto" })
             .Pronta();

    // The date column is spelled Datahora, and its indexes use that spelling. PostgreSQL matches
    // quoted names by exact case, so queries must write it the same way.
    l << Def("TbProdutoMovimentacao")
             .Id("IdProdutoMovimentacao")
             .Ref("IdCantina", "TbCantina", true)
             .DH("Datahora", true, "{AGORA}")
             .Ref("IdUsuario", "TbUsuario", true)
             .Txt("Comentario", 250)
             .Flag("StMovimentacaoConcluida")
             .Txt("TipoMovimentacao", 3, true)
             .Ref("Entrada_IdFornecedor", "TbFornecedor")
             .Ref("Transf_IdCantinaDestino", "TbCantina")
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao")
             .Ix({ "IdCantina", "TipoMovimentacao", "Datahora" })
             .Ix({ "Datahora" })
             .Ix({ "IdUsuario" })
             .Ix({ "IdCaixaMovimentacao" })
             .Pronta();

    l << Def("TbProdutoMovimentacaoItem")
             .Id("IdProdutoMovimentacaoItem")
             .Ref("IdProdutoMovimentacao", "TbProdutoMovimentacao", true)
             .Ref("IdProduto", "TbProduto", true)
             .Qtd("Quantidade", true)
             .Din("Entrada_Devolucao_ValorUnitario")
             .Ref("Ajuste_IdTipoAjusteEstoque", "TbTipoAjusteEstoque")
             .Ix({ "IdProdutoMovimentacao" })
             .Ix({ "IdProduto" })
             .Pronta();

    // A credit posting can point at the cash movement, consumption or stock movement it came from.
    // spClienteApagar refuses to delete a client whose account has postings.
    l << Def("TbLancamentoCredito")
             .Identidade("IdLancamentoCredito")
             .Ref("IdConta", "TbConta", true)
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao")
             .Ref("IdLancamentoConsumo", "TbLancamentoConsumo")
             .Ref("IdProdutoMovimentacao", "TbProdutoMovimentacao")
             .Din("Valor", true)
             .DH("DataHoraLancamento", true, "{AGORA}")
             .Ix({ "IdConta", "DataHoraLancamento" })
             .Ix({ "DataHoraLancamento" })
             .Ix({ "IdCaixaMovimentacao" })
             .Ix({ "IdLancamentoConsumo" })
             .Ix({ "IdProdutoMovimentacao" })
             .Pronta();

    // CdRelatorio is unique; Passo10 inserts each delivered report only when its code is missing.
    // Modulo's default is the quoted SQL literal 'CAN'.
    l << Def("TbRelatorio")
             .Id("IdRelatorio")
             .Txt("CdRelatorio", 40)
             .Txt("NomeRelatorio", 100, true)
             .Txt("Formato", 3, true)
             .Bin("Conteudo", true)
             .Flag("StModelo")
             .Txt("Modulo", 3, true, "'CAN'")
             .Txt("Versao", 7)
             .Txt("ListaUnidadeVisivel", 1000)
             .Txt("ListaUnidadeNaoVisivel", 1000)
             .Txt("ListaCategoria", 1000)
             .DH("DataRelatorio")
             .Unica({ "CdRelatorio" })
             .Ix({ "NomeRelatorio" })
             .Pronta();

    // Passo10 adds a trigger that deletes a report's rows here before the report itself, so a
    // report can be deleted despite its links.
    l << Def("TbRelatorioFuncionalidade")
             .Id("IdRelatorio")
             .Id("IdFuncionalidade")
             .Fk("IdRelatorio", "TbRelatorio")
             .Ix({ "IdFuncionalidade" })
             .Pronta();

    // One flag per weekday. Tipo defaults to 'C'.
    l << Def("TbBackupAgendamento")
             .Id("IdBackupAgendamento")
             .Int("Hora", true)
             .Txt("Tipo", 1, true, "'C'")
             .Flag("StDiaSEG")
             .Flag("StDiaTER")
             .Flag("StDiaQUA")
             .Flag("StDiaQUI")
             .Flag("StDiaSEX")
             .Flag("StDiaSAB")
             .Flag("StDiaDOM")
             .Pronta();

    return l;
}

} // namespace EsquemaInterno
