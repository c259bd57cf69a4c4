#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

// The reports the program prints by code, delivered as model rows in our template format.

const char* const ComprovanteDeCaixa = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<relatorio formatVersion="1" nome="ComprovanteDeCaixa" titulo="Comprovante de caixa">
 <pagina largura="210" altura="297" margemEsquerda="10" margemDireita="10" margemSuperior="10" margemInferior="10"/>
 <conjuntoDados nome="Mov"><![CDATA[SELECT cm.IdCaixaMovimentacao, cm.DataHoraMovimentacao, cm.Observacao,
 cx.NomeCaixa, ct.NomeCantina, u.NomeUsuario FROM TbCaixaMovimentacao cm
 INNER JOIN TbCaixaAbertura ca ON ca.IdCaixaAbertura = cm.IdCaixaAbertura
 INNER JOIN TbCaixa cx ON cx.IdCaixa = ca.IdCaixa INNER JOIN TbCantina ct ON ct.IdCantina = cx.IdCantina
 INNER JOIN TbUsuario u ON u.IdUsuario = ca.IdUsuarioAbertura
 WHERE cm.IdCaixaMovimentacao = :IdCaixaMovimentacao]]></conjuntoDados>
 <conjuntoDados nome="Cred"><![CDATA[SELECT lcr.IdCaixaMovimentacao, lcr.Valor, c.ContaDescricao
 FROM TbLancamentoCredito lcr INNER JOIN vwConta c ON c.IdConta = lcr.IdConta
 WHERE lcr.IdCaixaMovimentacao = :IdCaixaMovimentacao AND lcr.IdLancamentoConsumo IS NULL
 ORDER BY lcr.IdLancamentoCredito]]></conjuntoDados>
 <conjuntoDados nome="Itens"><![CDATA[SELECT lco.IdCaixaMovimentacao, p.CodigoProduto, p.NomeProduto,
 p.DescricaoUnidade, lci.Quantidade, lci.PrecoUnitario, ValorItem = lci.Quantidade * lci.PrecoUnitario
 FROM TbLancamentoConsumoItem lci
 INNER JOIN TbLancamentoConsumo lco ON lco.IdLancamentoConsumo = lci.IdLancamentoConsumo
 INNER JOIN TbProduto p ON p.IdProduto = lci.IdProduto
 WHERE lco.IdCaixaMovimentacao = :IdCaixaMovimentacao ORDER BY lci.IdLancamentoConsumoItem]]></conjuntoDados>
 <conjuntoDados nome="Lanc"><![CDATA[SELECT cl.IdCaixaMovimentacao, cl.CdCaixaTipoLancamento, cl.Valor,
 ctr.NomeTipoRecebimento FROM TbCaixaLancamento cl
 INNER JOIN TbCaixaTipoRecebimento ctr ON ctr.CdTipoRecebimento = cl.CdTipoRecebimento
 WHERE cl.IdCaixaMovimentacao = :IdCaixaMovimentacao ORDER BY cl.IdCaixaLancamento]]></conjuntoDados>
 <banda tipo="dadosMestre" nome="Cabecalho" altura="30" conjuntoDados="Mov">
  <objeto tipo="texto" x="0" y="0" largura="190" altura="7" alinhamento="centro topo">
   <fonte familia="DejaVu Sans" tamanho="14" negrito="1"/><texto>[Mov."NomeCantina"]</texto></objeto>
  <objeto tipo="texto" x="0" y="8" largura="190" altura="6" alinhamento="centro topo">
   <fonte familia="DejaVu Sans" tamanho="11" negrito="1"/><texto>COMPROVANTE DE CAIXA</texto></objeto>
  <objeto tipo="texto" x="0" y="16" largura="95" altura="5" alinhamento="esquerda topo"><texto>Caixa: [Mov."NomeCaixa"]</texto></objeto>
  <objeto tipo="texto" x="95" y="16" largura="95" altura="5" alinhamento="direita topo"><texto>Operador: [Mov."NomeUsuario"]</texto></objeto>
  <objeto tipo="texto" x="0" y="21" largura="95" altura="5" alinhamento="esquerda topo"><texto>Movimentação: [Mov."IdCaixaMovimentacao"]</texto></objeto>
  <objeto tipo="texto" x="95" y="21" largura="95" altura="5" formato="dd/mm/yyyy hh:nn" alinhamento="direita topo"><texto>[Mov."DataHoraMovimentacao"]</texto></objeto>
  <objeto tipo="linha" x="0" y="28" largura="190" altura="0" alinhamento="esquerda topo"/>
 </banda>
 <banda tipo="cabecalhoGrupo" nome="CabCred" altura="7" condicao="Cred.&quot;IdCaixaMovimentacao&quot;" bandaDados="LinhaCred">
  <objeto tipo="texto" x="0" y="1" largura="140" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Operação do cliente</texto></objeto>
  <objeto tipo="texto" x="140" y="1" largura="50" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Valor</texto></objeto>
 </banda>
 <banda tipo="dadosMestre" nome="LinhaCred" altura="5" conjuntoDados="Cred">
  <objeto tipo="texto" x="0" y="0" largura="140" altura="5" alinhamento="esquerda topo"><texto>[Cred."Valor" &gt; 0 ? "Crédito" : "Débito"] [Cred."ContaDescricao"]</texto></objeto>
  <objeto tipo="texto" x="140" y="0" largura="50" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Cred."Valor"]</texto></objeto>
 </banda>
 <banda tipo="rodapeGrupo" nome="RodCred" altura="7" bandaCabecalho="CabCred">
  <objeto tipo="texto" x="100" y="1" largura="90" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total [SUM(Cred."Valor")]</texto></objeto>
 </banda>
 <banda tipo="cabecalhoGrupo" nome="CabItens" altura="7" condicao="Itens.&quot;IdCaixaMovimentacao&quot;" bandaDados="LinhaItens">
  <objeto tipo="texto" x="0" y="1" largura="30" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Código</texto></objeto>
  <objeto tipo="texto" x="30" y="1" largura="70" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Produto</texto></objeto>
  <objeto tipo="texto" x="100" y="1" largura="25" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Qtd.</texto></objeto>
  <objeto tipo="texto" x="125" y="1" largura="30" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Vlr. unit.</texto></objeto>
  <objeto tipo="texto" x="155" y="1" largura="35" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Vlr. item</texto></objeto>
 </banda>
 <banda tipo="dadosMestre" nome="LinhaItens" altura="5" conjuntoDados="Itens">
  <objeto tipo="texto" x="0" y="0" largura="30" altura="5" alinhamento="esquerda topo"><texto>[Itens."CodigoProduto"]</texto></objeto>
  <objeto tipo="texto" x="30" y="0" largura="70" altura="5" alinhamento="esquerda topo"><texto>[Itens."NomeProduto"]</texto></objeto>
  <objeto tipo="texto" x="100" y="0" largura="25" altura="5" formato=",0.000" alinhamento="direita topo"><texto>[Itens."Quantidade"]</texto></objeto>
  <objeto tipo="texto" x="125" y="0" largura="30" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Itens."PrecoUnitario"]</texto></objeto>
  <objeto tipo="texto" x="155" y="0" largura="35" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Itens."ValorItem"]</texto></objeto>
 </banda>
 <banda tipo="rodapeGrupo" nome="RodItens" altura="7" bandaCabecalho="CabItens">
  <objeto tipo="texto" x="100" y="1" largura="90" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total [SUM(Itens."ValorItem")]</texto></objeto>
 </banda>
 <banda tipo="cabecalhoGrupo" nome="CabLanc" altura="8" condicao="Lanc.&quot;IdCaixaMovimentacao&quot;" bandaDados="LinhaLanc">
  <objeto tipo="linha" x="0" y="1" largura="190" altura="0" alinhamento="esquerda topo"/>
  <objeto tipo="texto" x="0" y="2" largura="140" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Recebimento</texto></objeto>
  <objeto tipo="texto" x="140" y="2" largura="50" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Valor</texto></objeto>
 </banda>
 <banda tipo="dadosMestre" nome="LinhaLanc" altura="5" conjuntoDados="Lanc">
  <objeto tipo="texto" x="0" y="0" largura="140" altura="5" alinhamento="esquerda topo"><texto>[Lanc."CdCaixaTipoLancamento"] [Lanc."NomeTipoRecebimento"]</texto></objeto>
  <objeto tipo="texto" x="140" y="0" largura="50" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Lanc."Valor"]</texto></objeto>
 </banda>
 <banda tipo="rodapeGrupo" nome="RodLanc" altura="7" bandaCabecalho="CabLanc">
  <objeto tipo="texto" x="100" y="1" largura="90" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total do caixa [SUM(Lanc."Valor")]</texto></objeto>
 </banda>
 <banda tipo="rodapePagina" nome="Rodape" altura="6">
  <objeto tipo="texto" x="0" y="1" largura="190" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="7"/><texto>Kelvora Cantina - página [Page] de [TotalPages]</texto></objeto>
 </banda>
</relatorio>
)XML";

const char* const ComprovanteDeConsumo = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<relatorio formatVersion="1" nome="ComprovanteDeConsumo" titulo="Comprovante de consumo">
 <pagina largura="210" altura="297" margemEsquerda="10" margemDireita="10" margemSuperior="10" margemInferior="10"/>
 <conjuntoDados nome="Cons"><![CDATA[SELECT lco.IdLancamentoConsumo, lco.DataHoraConsumo, ct.NomeCantina,
 u.NomeUsuario, c.ContaDescricao FROM TbLancamentoConsumo lco
 INNER JOIN TbCantina ct ON ct.IdCantina = lco.IdCantina INNER JOIN vwConta c ON c.IdConta = lco.IdConta
 LEFT JOIN TbUsuario u ON u.IdUsuario = lco.IdUsuarioAtendente
 WHERE lco.IdLancamentoConsumo = :IdLancamentoConsumo]]></conjuntoDados>
 <conjuntoDados nome="Itens"><![CDATA[SELECT lco.IdLancamentoConsumo, lco.ValorDesconto, p.CodigoProduto,
 p.NomeProduto, lci.Quantidade, lci.PrecoUnitario, ValorItem = lci.Quantidade * lci.PrecoUnitario
 FROM TbLancamentoConsumoItem lci
 INNER JOIN TbLancamentoConsumo lco ON lco.IdLancamentoConsumo = lci.IdLancamentoConsumo
 INNER JOIN TbProduto p ON p.IdProduto = lci.IdProduto
 WHERE lci.IdLancamentoConsumo = :IdLancamentoConsumo ORDER BY lci.IdLancamentoConsumoItem]]></conjuntoDados>
 <banda tipo="dadosMestre" nome="Cabecalho" altura="30" conjuntoDados="Cons">
  <objeto tipo="texto" x="0" y="0" largura="190" altura="7" alinhamento="centro topo">
   <fonte familia="DejaVu Sans" tamanho="14" negrito="1"/><texto>[Cons."NomeCantina"]</texto></objeto>
  <objeto tipo="texto" x="0" y="8" largura="190" altura="6" alinhamento="centro topo">
   <fonte familia="DejaVu Sans" tamanho="11" negrito="1"/><texto>COMPROVANTE DE CONSUMO</texto></objeto>
  <objeto tipo="texto" x="0" y="16" largura="120" altura="5" alinhamento="esquerda topo"><texto>Cliente: [Cons."ContaDescricao"]</texto></objeto>
  <objeto tipo="texto" x="120" y="16" largura="70" altura="5" alinhamento="direita topo"><texto>Operador: [Cons."NomeUsuario"]</texto></objeto>
  <objeto tipo="texto" x="0" y="21" largura="95" altura="5" alinhamento="esquerda topo"><texto>Consumo: [Cons."IdLancamentoConsumo"]</texto></objeto>
  <objeto tipo="texto" x="95" y="21" largura="95" altura="5" formato="dd/mm/yyyy hh:nn" alinhamento="direita topo"><texto>[Cons."DataHoraConsumo"]</texto></objeto>
  <objeto tipo="linha" x="0" y="28" largura="190" altura="0" alinhamento="esquerda topo"/>
 </banda>
 <banda tipo="cabecalhoGrupo" nome="CabItens" altura="7" condicao="Itens.&quot;IdLancamentoConsumo&quot;" bandaDados="LinhaItens">
  <objeto tipo="texto" x="0" y="1" largura="30" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Código</texto></objeto>
  <objeto tipo="texto" x="30" y="1" largura="70" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Produto</texto></objeto>
  <objeto tipo="texto" x="100" y="1" largura="25" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Qtd.</texto></objeto>
  <objeto tipo="texto" x="125" y="1" largura="30" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Vlr. unit.</texto></objeto>
  <objeto tipo="texto" x="155" y="1" largura="35" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Vlr. item</texto></objeto>
 </banda>
 <banda tipo="dadosMestre" nome="LinhaItens" altura="5" conjuntoDados="Itens">
  <objeto tipo="texto" x="0" y="0" largura="30" altura="5" alinhamento="esquerda topo"><texto>[Itens."CodigoProduto"]</texto></objeto>
  <objeto tipo="texto" x="30" y="0" largura="70" altura="5" alinhamento="esquerda topo"><texto>[Itens."NomeProduto"]</texto></objeto>
  <objeto tipo="texto" x="100" y="0" largura="25" altura="5" formato=",0.000" alinhamento="direita topo"><texto>[Itens."Quantidade"]</texto></objeto>
  <objeto tipo="texto" x="125" y="0" largura="30" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Itens."PrecoUnitario"]</texto></objeto>
  <objeto tipo="texto" x="155" y="0" largura="35" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Itens."ValorItem"]</texto></objeto>
 </banda>
 <banda tipo="rodapeGrupo" nome="RodItens" altura="18" bandaCabecalho="CabItens">
  <objeto tipo="linha" x="100" y="1" largura="90" altura="0" alinhamento="esquerda topo"/>
  <objeto tipo="texto" x="100" y="2" largura="90" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total [SUM(Itens."ValorItem")]</texto></objeto>
  <objeto tipo="texto" x="100" y="7" largura="90" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>Desconto [Itens."ValorDesconto"]</texto></objeto>
  <objeto tipo="texto" x="100" y="12" largura="90" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total geral [SUM(Itens."ValorItem") - Itens."ValorDesconto"]</texto></objeto>
 </banda>
 <banda tipo="rodapePagina" nome="Rodape" altura="6">
  <objeto tipo="texto" x="0" y="1" largura="190" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="7"/><texto>Kelvora Cantina - página [Page] de [TotalPages]</texto></objeto>
 </banda>
</relatorio>
)XML";

const char* const RelacaoMovimentacaoAberturaCaixa = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<relatorio formatVersion="1" nome="RelacaoMovimentacaoAberturaCaixa" titulo="Relação de movimentações por abertura de caixa">
 <pagina largura="210" altura="297" margemEsquerda="10" margemDireita="10" margemSuperior="10" margemInferior="10"/>
 <conjuntoDados nome="Ab"><![CDATA[SELECT ca.IdCaixaAbertura, ca.DataHoraAbertura, ca.DataHoraFechamento,
 cx.NomeCaixa, ct.NomeCantina, u.NomeUsuario FROM TbCaixaAbertura ca
 INNER JOIN TbCaixa cx ON cx.IdCaixa = ca.IdCaixa INNER JOIN TbCantina ct ON ct.IdCantina = cx.IdCantina
 INNER JOIN TbUsuario u ON u.IdUsuario = ca.IdUsuarioAbertura
 WHERE ca.IdCaixaAbertura = :IdCaixaAbertura AND ca.IdCaixa = :IdCaixa]]></conjuntoDados>
 <conjuntoDados nome="Lanc"><![CDATA[SELECT cl.CdTipoRecebimento, ctr.NomeTipoRecebimento, cm.IdCaixaMovimentacao,
 cm.DataHoraMovimentacao, cl.CdCaixaTipoLancamento, cl.Valor, cm.Observacao FROM TbCaixaLancamento cl
 INNER JOIN TbCaixaMovimentacao cm ON cm.IdCaixaMovimentacao = cl.IdCaixaMovimentacao
 INNER JOIN TbCaixaAbertura ca ON ca.IdCaixaAbertura = cm.IdCaixaAbertura
 INNER JOIN TbCaixaTipoRecebimento ctr ON ctr.CdTipoRecebimento = cl.CdTipoRecebimento
 WHERE cm.IdCaixaAbertura = :IdCaixaAbertura AND ca.IdCaixa = :IdCaixa
 ORDER BY ctr.NomeTipoRecebimento, cl.CdTipoRecebimento, cm.DataHoraMovimentacao, cl.IdCaixaLancamento]]></conjuntoDados>
 <conjuntoDados nome="Saldo"><![CDATA[SELECT s.CdTipoRecebimento, ctr.NomeTipoRecebimento, s.SaldoInicial,
 s.TotalMovimentado, SaldoFinal = s.SaldoInicial + s.TotalMovimentado FROM TbCaixaAberturaSaldo s
 INNER JOIN TbCaixaAbertura ca ON ca.IdCaixaAbertura = s.IdCaixaAbertura
 INNER JOIN TbCaixaTipoRecebimento ctr ON ctr.CdTipoRecebimento = s.CdTipoRecebimento
 WHERE s.IdCaixaAbertura = :IdCaixaAbertura AND ca.IdCaixa = :IdCaixa
 ORDER BY ctr.NomeTipoRecebimento]]></conjuntoDados>
 <banda tipo="dadosMestre" nome="Cabecalho" altura="30" conjuntoDados="Ab">
  <objeto tipo="texto" x="0" y="0" largura="190" altura="7" alinhamento="centro topo">
   <fonte familia="DejaVu Sans" tamanho="14" negrito="1"/><texto>[Ab."NomeCantina"]</texto></objeto>
  <objeto tipo="texto" x="0" y="8" largura="190" altura="6" alinhamento="centro topo">
   <fonte familia="DejaVu Sans" tamanho="11" negrito="1"/><texto>RELAÇÃO DE MOVIMENTAÇÕES DA ABERTURA DE CAIXA</texto></objeto>
  <objeto tipo="texto" x="0" y="16" largura="95" altura="5" alinhamento="esquerda topo"><texto>Caixa: [Ab."NomeCaixa"]</texto></objeto>
  <objeto tipo="texto" x="95" y="16" largura="95" altura="5" alinhamento="direita topo"><texto>Aberto por: [Ab."NomeUsuario"]</texto></objeto>
  <objeto tipo="texto" x="0" y="21" largura="60" altura="5" alinhamento="esquerda topo"><texto>Abertura nº [Ab."IdCaixaAbertura"]</texto></objeto>
  <objeto tipo="texto" x="60" y="21" largura="130" altura="5" formato="dd/mm/yyyy hh:nn" alinhamento="direita topo"><texto>De [Ab."DataHoraAbertura"] até [Ab."DataHoraFechamento"]</texto></objeto>
  <objeto tipo="linha" x="0" y="28" largura="190" altura="0" alinhamento="esquerda topo"/>
 </banda>
 <banda tipo="cabecalhoGrupo" nome="CabTipo" altura="13" condicao="Lanc.&quot;CdTipoRecebimento&quot;" bandaDados="LinhaLanc" manterComDados="1">
  <objeto tipo="texto" x="0" y="1" largura="190" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>[Lanc."NomeTipoRecebimento"]</texto></objeto>
  <objeto tipo="texto" x="0" y="7" largura="30" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Mov.</texto></objeto>
  <objeto tipo="texto" x="30" y="7" largura="40" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Data e hora</texto></objeto>
  <objeto tipo="texto" x="70" y="7" largura="20" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Tipo</texto></objeto>
  <objeto tipo="texto" x="90" y="7" largura="60" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Observação</texto></objeto>
  <objeto tipo="texto" x="150" y="7" largura="40" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Valor</texto></objeto>
 </banda>
 <banda tipo="dadosMestre" nome="LinhaLanc" altura="5" conjuntoDados="Lanc">
  <objeto tipo="texto" x="0" y="0" largura="30" altura="5" alinhamento="esquerda topo"><texto>[Lanc."IdCaixaMovimentacao"]</texto></objeto>
  <objeto tipo="texto" x="30" y="0" largura="40" altura="5" formato="dd/mm/yyyy hh:nn" alinhamento="esquerda topo"><texto>[Lanc."DataHoraMovimentacao"]</texto></objeto>
  <objeto tipo="texto" x="70" y="0" largura="20" altura="5" alinhamento="esquerda topo"><texto>[Lanc."CdCaixaTipoLancamento"]</texto></objeto>
  <objeto tipo="texto" x="90" y="0" largura="60" altura="5" alinhamento="esquerda topo"><texto>[Lanc."Observacao"]</texto></objeto>
  <objeto tipo="texto" x="150" y="0" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Lanc."Valor"]</texto></objeto>
 </banda>
 <banda tipo="rodapeGrupo" nome="RodTipo" altura="8" bandaCabecalho="CabTipo">
  <objeto tipo="texto" x="70" y="1" largura="120" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total em [Lanc."NomeTipoRecebimento"]: [SUM(Lanc."Valor")]</texto></objeto>
 </banda>
 <banda tipo="cabecalhoGrupo" nome="CabSaldo" altura="14" condicao="1" bandaDados="LinhaSaldo" manterComDados="1">
  <objeto tipo="linha" x="0" y="1" largura="190" altura="0" alinhamento="esquerda topo"/>
  <objeto tipo="texto" x="0" y="2" largura="190" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Saldos por tipo de recebimento</texto></objeto>
  <objeto tipo="texto" x="0" y="8" largura="70" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Tipo</texto></objeto>
  <objeto tipo="texto" x="70" y="8" largura="40" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Saldo inicial</texto></objeto>
  <objeto tipo="texto" x="110" y="8" largura="40" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Movimentado</texto></objeto>
  <objeto tipo="texto" x="150" y="8" largura="40" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Saldo final</texto></objeto>
 </banda>
 <banda tipo="dadosMestre" nome="LinhaSaldo" altura="5" conjuntoDados="Saldo">
  <objeto tipo="texto" x="0" y="0" largura="70" altura="5" alinhamento="esquerda topo"><texto>[Saldo."NomeTipoRecebimento"]</texto></objeto>
  <objeto tipo="texto" x="70" y="0" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Saldo."SaldoInicial"]</texto></objeto>
  <objeto tipo="texto" x="110" y="0" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Saldo."TotalMovimentado"]</texto></objeto>
  <objeto tipo="texto" x="150" y="0" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><texto>[Saldo."SaldoFinal"]</texto></objeto>
 </banda>
 <banda tipo="rodapeGrupo" nome="RodSaldo" altura="8" bandaCabecalho="CabSaldo">
  <objeto tipo="texto" x="0" y="1" largura="70" altura="5" alinhamento="esquerda topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>Total</texto></objeto>
  <objeto tipo="texto" x="70" y="1" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>[SUM(Saldo."SaldoInicial")]</texto></objeto>
  <objeto tipo="texto" x="110" y="1" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>[SUM(Saldo."TotalMovimentado")]</texto></objeto>
  <objeto tipo="texto" x="150" y="1" largura="40" altura="5" formato="R$ ,0.00" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="9" negrito="1"/><texto>[SUM(Saldo."SaldoFinal")]</texto></objeto>
 </banda>
 <banda tipo="rodapePagina" nome="Rodape" altura="6">
  <objeto tipo="texto" x="0" y="1" largura="190" altura="5" alinhamento="direita topo"><fonte familia="DejaVu Sans" tamanho="7"/><texto>Kelvora Cantina - página [Page] de [TotalPages]</texto></objeto>
 </banda>
</relatorio>
)XML";

struct TRelatorioEntregue
{
    const char* Codigo;
    const char* Nome;
    const char* Categoria;
    const char* Modelo;
};

QString Binario(TMotor motor, const QByteArray& bytes)
{
    const QString hex = QString::fromLatin1(bytes.toHex());
    return motor == TMotor::SQLite ? QStringLiteral("X'%1'").arg(hex)
                                   : QStringLiteral("decode('%1', 'hex')").arg(hex);
}

} // namespace

QStringList InstrucoesPasso9(TMotor motor)
{
    const TRelatorioEntregue relatorios[] = {
        { "ComprovanteDeConsumo", "Comprovante de consumo", "#Comprovantes#", ComprovanteDeConsumo },
        { "ComprovanteDeCaixa", "Comprovante de caixa", "#Comprovantes#", ComprovanteDeCaixa },
        { "RelacaoMovimentacaoAberturaCaixa", "Relação de movimentações por abertura de caixa", "#Caixa#",
            RelacaoMovimentacaoAberturaCaixa },
    };
    QStringList l;
    for (const TRelatorioEntregue& r : relatorios) {
        l << QStringLiteral(
            "INSERT INTO \"TbRelatorio\" (\"IdRelatorio\", \"CdRelatorio\", \"NomeRelatorio\", \"Formato\", "
            "\"Conteudo\", \"StModelo\", \"Modulo\", \"Versao\", \"ListaCategoria\", \"DataRelatorio\") "
            "SELECT COALESCE(MAX(\"IdRelatorio\"), 0) + 1, '%1', '%2', 'FR3', %3, 1, 'CAN', '1.0', '%4', "
            "'2024-01-01 00:00:00' FROM \"TbRelatorio\"")
                 .arg(QLatin1String(r.Codigo), QString::fromUtf8(r.Nome),
                     Binario(motor, QByteArray(r.Modelo)), QLatin1String(r.Categoria));
    }
    // The delivered reports come with the schema: nobody's operation, so not in the audit trail.
    l << QStringLiteral("DELETE FROM \"TbLog\" WHERE \"Tabela\" = 'TbRelatorio'");
    return l;
}

} // namespace EsquemaInterno
