| Finding nodes in an instance's chain of sprite nodes.
|
| An instance's nodes form one chain from its header word nodes (-$18) through the nodes' next links
| (+$04), sorted by View (+$02) descending and then by layer (+$01) descending, signed. The node key of
| the running instance is its current View (-$16) with g_sprite_layer. Every walk keeps A1 =
| g_node_table, carries the node in D1 and its predecessor in D2 (0 when the node is the head), and
| answers in the Z flag: set for found.

| A step along the chain, then the key test of the node reached; Z clear at the end of the chain.
	at	0x42f10
R_042f10:
	move.w	d1,d2
	move.w	NODE_NEXT(a1,d1.w),d1
	bne.b	R_042f1a
	bra.b	E_042f30

| Z set when node D1 has the node key. Changes D0.
R_042f1a:
	move.w	NODE_VIEW(a1,d1.w),d0
	cmp.w	INST_VIEW(a6),d0
	bne.b	1f
	move.b	NODE_LAYER(a1,d1.w),d0
	cmp.b	g_sprite_layer.l,d0
1:	rts
| The end of the chain: nothing there, Z clear.
E_042f30:
	moveq	#1,d0
	rts

| The first node of the node key. Not found: Z clear, and D2, D1 the place where a node of that key
| belongs (D1 = 0 at the end of the chain, D2 = 0 at its head). Changes D0-D3.
	at	0x42f3c
R_042f3c:
	moveq	#0,d2
	move.w	INST_NODES(a6),d1
	beq.b	3f
1:	move.w	INST_VIEW(a6),d0
	cmp.w	NODE_VIEW(a1,d1.w),d0
	blt.b	2f
	bgt.b	4f
	move.b	g_sprite_layer.l,d0
	cmp.b	NODE_LAYER(a1,d1.w),d0
	blt.b	2f
	rts
2:	move.w	d1,d2
	move.w	NODE_NEXT(a1,d1.w),d1
	bne.b	1b
3:	moveq	#1,d0
4:	rts

| The same for the current View alone, whatever the layer. Keeps D0; changes D1-D3.
	at	0x42f7a
R_042f7a:
	moveq	#0,d2
	move.w	INST_VIEW(a6),d3
	move.w	INST_NODES(a6),d1
	beq.b	2f
1:	cmp.w	NODE_VIEW(a1,d1.w),d3
	blt.b	3f
	rts
3:	move.w	d1,d2
	move.w	NODE_NEXT(a1,d1.w),d1
	bne.b	1b
2:	moveq	#1,d3
	rts
