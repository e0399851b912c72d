| The allocation of a sprite node for placement, and the statements that set the sprite settings which
| placement copies from the ScriptInstance header into every node it fills. A change of a setting leaves
| nodes already placed as they are.

| A1 = g_node_table, A6 = the placing instance, D2/D1 = the place in its node chain where a node of the
| key belongs (as the key search leaves them when it finds none). Takes a node from the free list, links
| it there and right behind the anchor of the instance's current View, new, under the current View and
| g_sprite_layer. Answers D1 = the node, D0 = the anchor, A0 = g_master_instance. No free node stops the
| game.
	at	0x42fa8
R_042fa8:
	move.w	g_node_free.l,d0
	bne.b	1f
	move.w	#FATAL_NO_NODE,d0
	jsr	R_047848.l
1:	move.w	NODE_NEXT(a1,d0.w),g_node_free.l
	tst.w	d2
	bne.b	2f
	move.w	d0,INST_NODES(a6)
	bra.b	3f
2:	move.w	d0,NODE_NEXT(a1,d2.w)
3:	move.w	d1,NODE_NEXT(a1,d0.w)
	move.w	d0,d1
	move.w	INST_VIEW(a6),NODE_VIEW(a1,d1.w)
	move.b	g_sprite_layer.l,NODE_LAYER(a1,d1.w)
	move.b	#NODE_NEW,NODE_STATE(a1,d1.w)
	movea.l	g_master_instance.l,a0
	move.w	INST_VIEW(a6),d0
	move.w	VIEW_ANCHOR(a0,d0.w),d0
	move.w	NODE_DRAW_NEXT(a1,d0.w),NODE_DRAW_NEXT(a1,d1.w)
	move.w	d1,NODE_DRAW_NEXT(a1,d0.w)
	rts

| SETATTR E: the redraw group.
	at	0x4300a
R_04300a:
	bsr.w	R_045eba
	move.w	d7,INST_GROUP(a6)
	rts

| SCALE E E: the level shift (negative: the View's default), then the level bias.
R_043014:
	bsr.w	R_045eba
	move.b	d7,INST_LEVEL_SHIFT(a6)
	bsr.w	R_045eba
	move.b	d7,INST_LEVEL_BIAS(a6)
	rts

| SCALEON, SCALEOFF: perspective on or off for the nodes placed from now on.
	at	0x43026
R_043026:
	clr.b	INST_NO_PERSPECTIVE(a6)
	rts
R_04302c:
	move.b	#0xff,INST_NO_PERSPECTIVE(a6)
	rts

| SNAP E E: the snap shift, 4, 3, 2 or 1 for the highest of bits 4 to 1 set in E1 (0 when none is), then
| the level from which the shift is scaled down.
	at	0x43034
R_043034:
	bsr.w	R_045eba
	moveq	#4,d0
1:	btst	d0,d7
	bne.b	2f
	subq.w	#1,d0
	bne.b	1b
2:	move.b	d0,INST_SNAP_SHIFT(a6)
	bsr.w	R_045eba
	move.b	d7,INST_SNAP_LEVEL(a6)
	rts

| SETATTR2 E: the sort key.
	at	0x43078
R_043078:
	bsr.w	R_045eba
	move.b	d7,INST_SORT_KEY(a6)
	rts
