| Sprite placement: the mirror statements, the DRAW family and the recursive placement of a frame into the
| sprite nodes of the running instance.
|
| A frame lands in nodes of the node key, the instance's current View (-$16) with g_sprite_layer, found in
| the instance's chain of nodes or added to it. A composite frame places its parts one by one, each at its
| own offset and with its own mirror; a palette frame loads the palette instead. After a placement the
| key shows exactly what was placed: its nodes that the placement did not use are released.

| MIRRORON, MIRROROFF, MIRRORTOG: the instance's mirror flag (-$03).
	at	0x42c52
R_042c52:
	move.b	#1,INST_MIRROR(a6)
	rts
R_042c5a:
	clr.b	INST_MIRROR(a6)
	rts
R_042c60:
	bchg	#0,INST_MIRROR(a6)
	rts

| The DRAW family. Each handler chooses the bank (own or global) and the mirror (the instance's flag, or
| that flag with bit 0 toggled), then takes its operands: the sprite alone, placed at offset 0 under
| layer 0, or x, y, z, sprite and layer, each offset word stored as soon as it is evaluated.

| DRAW E: the sprite from the instance's own bank.
R_042c68:
	clr.b	g_use_global_bank.l
	move.b	INST_MIRROR(a6),g_sprite_mirror.l
E_042c76:
	bsr.w	R_045eba
	clr.w	g_sprite_offset.l
	clr.l	g_sprite_offset+2.l
	clr.b	g_sprite_layer.l
	bra.w	R_042d5c

| DRAWAT E E E E E: x, y, z, sprite, layer.
	at	0x42c92
R_042c92:
	clr.b	g_use_global_bank.l
	move.b	INST_MIRROR(a6),g_sprite_mirror.l
E_042ca0:
	bsr.w	R_045eba
	move.w	d7,g_sprite_offset.l
	bsr.w	R_045eba
	move.w	d7,g_sprite_offset+2.l
	bsr.w	R_045eba
	move.w	d7,g_sprite_offset+4.l
	bsr.w	R_045eba
	bsr.w	R_045eac
	move.b	d6,g_sprite_layer.l
	bra.w	R_042d5c

| DRAWM E: as DRAW, mirrored the other way.
	at	0x42cd2
R_042cd2:
	clr.b	g_use_global_bank.l
	move.b	INST_MIRROR(a6),d0
	bchg	#0,d0
	move.b	d0,g_sprite_mirror.l
	bra.w	E_042c76

| DRAWATM E E E E E: as DRAWAT, mirrored the other way.
R_042cea:
	clr.b	g_use_global_bank.l
	move.b	INST_MIRROR(a6),d0
	bchg	#0,d0
	move.b	d0,g_sprite_mirror.l
	bra.b	E_042ca0

| DRAWG E: as DRAW, from the global bank.
R_042d00:
	move.b	#1,g_use_global_bank.l
	move.b	INST_MIRROR(a6),g_sprite_mirror.l
	bra.w	E_042c76

| DRAWATG E E E E E: as DRAWAT, from the global bank.
R_042d14:
	move.b	#1,g_use_global_bank.l
	move.b	INST_MIRROR(a6),g_sprite_mirror.l
	bra.w	E_042ca0

| DRAWATGM E E E E E: as DRAWAT, from the global bank, mirrored the other way.
R_042d28:
	move.b	#1,g_use_global_bank.l
	move.b	INST_MIRROR(a6),d0
	bchg	#0,d0
	move.b	d0,g_sprite_mirror.l
	bra.w	E_042ca0

| DRAWGM E: as DRAW, from the global bank, mirrored the other way.
R_042d42:
	move.b	#1,g_use_global_bank.l
	move.b	INST_MIRROR(a6),d0
	bchg	#0,d0
	move.b	d0,g_sprite_mirror.l
	bra.w	E_042c76

| Places frame D7.w of the bank g_use_global_bank chooses, mirrored by g_sprite_mirror, at g_sprite_origin
| + g_sprite_offset under the node key. Keeps D4, D5 and A2-A6; changes D0-D3, D6, D7, A0 and A1.
R_042d5c:
	clr.b	g_in_composite.l

| The same, also for one part of a composite (g_in_composite set): then the key's nodes in state 0 are
| reused in chain order, and the release of the unused ones is left to the placement of the whole.
R_042d62:
	bsr.w	R_043242
	movea.l	g_node_table.l,a1
	move.b	FRAME_KIND(a0),d0
	bpl.w	.Lplace_leaf
	cmpi.b	#FRAME_PALETTE,d0
	beq.w	E_044d6c			| the palette loader returns to our caller

| A composite: each part is placed by a call of this routine, with the part's offset added and its mirror
| toggled when its sprite word asks for it; the part pointer, the count, the mirror/composite word and
| the offset wait on the stack meanwhile. A mirrored composite mirrors its parts' dx.
	moveq	#0,d6
	move.b	COMPOSITE_PARTS(a0),d6
	lea	COMPOSITE_PART(a0),a0
	bra.b	2f
1:	move.w	(a0)+,d7
	move.w	(a0)+,d1
	move.w	(a0)+,d2
	move.w	(a0)+,d3
	move.l	a0,-(a7)
	move.w	d6,-(a7)
	move.w	g_sprite_mirror.l,-(a7)
	move.l	g_sprite_offset.l,-(a7)
	move.w	g_sprite_offset+4.l,-(a7)
	move.b	#1,g_in_composite.l
	tst.b	g_sprite_mirror.l
	beq.b	3f
	neg.w	d1
3:	add.w	d1,g_sprite_offset.l
	add.w	d2,g_sprite_offset+2.l
	add.w	d3,g_sprite_offset+4.l
	bclr	#PART_MIRROR_BIT,d7
	beq.b	4f
	bchg	#0,g_sprite_mirror.l
4:	bsr.w	R_042d62
	move.w	(a7)+,g_sprite_offset+4.l
	move.l	(a7)+,g_sprite_offset.l
	move.w	(a7)+,g_sprite_mirror.l
	move.w	(a7)+,d6
	movea.l	(a7)+,a0
2:	dbf	d6,1b
	bra.w	.Lplace_release

| A frame a node shows: find its node.
.Lplace_leaf:
	tst.b	g_text_glyph_mode.l
	bne.b	.Lplace_reuse
	tst.b	g_in_composite.l
	bne.b	.Lplace_reuse
| The key's first node whatever its state; one placed and not yet drawn stays new.
	bsr.w	R_042f3c
	bne.b	.Lplace_new
	tst.b	NODE_STATE(a1,d1.w)
	bmi.b	.Lplace_fill
	move.b	#NODE_CHANGED,NODE_STATE(a1,d1.w)
	bra.b	.Lplace_fill
| The key's first node in state 0, else a new node behind the key's last one (or at the key's place).
.Lplace_reuse:
	bsr.w	R_042f3c
	bne.b	.Lplace_new
5:	tst.b	NODE_STATE(a1,d1.w)
	beq.b	6f
	bsr.w	R_042f10
	beq.b	5b
	bra.b	.Lplace_new
6:	move.b	#NODE_CHANGED,NODE_STATE(a1,d1.w)
	bra.b	.Lplace_fill
.Lplace_new:
	bsr.w	R_042fa8

| Node D1 takes the frame, the instance's sprite settings and its world position.
.Lplace_fill:
	bsr.w	R_043242
	move.l	d2,NODE_NEW_HANDLE(a1,d1.w)
	move.b	g_sprite_mirror.l,NODE_NEW_HANDLE(a1,d1.w)
	move.w	INST_GROUP(a6),NODE_GROUP(a1,d1.w)
	move.b	INST_SNAP_SHIFT(a6),NODE_SNAP_SHIFT(a1,d1.w)
	move.b	INST_SNAP_LEVEL(a6),NODE_SNAP_LEVEL(a1,d1.w)
	move.b	INST_SORT_KEY(a6),NODE_SORT_KEY(a1,d1.w)
	move.b	INST_NO_PERSPECTIVE(a6),NODE_LEVEL_SHIFT(a1,d1.w)
	bmi.b	7f
	move.b	INST_LEVEL_BIAS(a6),NODE_LEVEL_BIAS(a1,d1.w)
	move.b	INST_LEVEL_SHIFT(a6),NODE_LEVEL_SHIFT(a1,d1.w)
	bpl.b	7f
	clr.b	NODE_LEVEL_BIAS(a1,d1.w)
	movea.l	g_master_instance.l,a0
	move.w	INST_VIEW(a6),d0
	move.b	VIEW_DEFAULT_SHIFT(a0,d0.w),NODE_LEVEL_SHIFT(a1,d1.w)
7:	move.w	g_sprite_origin.l,d0
	add.w	g_sprite_offset.l,d0
	move.w	d0,NODE_WX(a1,d1.w)
	move.w	g_sprite_origin+2.l,d0
	add.w	g_sprite_offset+2.l,d0
	move.w	d0,NODE_WY(a1,d1.w)
	move.w	g_sprite_origin+4.l,d0
	add.w	g_sprite_offset+4.l,d0
	move.w	d0,NODE_WZ(a1,d1.w)

| The end of a placement. A part returns at once. The whole releases the key's nodes still in state 0,
| which it did not use; a key without nodes returns without clearing the glyph flag.
.Lplace_release:
	tst.b	g_in_composite.l
	bne.b	9f
	bsr.w	R_042f3c
	bne.b	10f
8:	tst.b	NODE_STATE(a1,d1.w)
	bne.b	11f
	bsr.w	R_0432e4
	tst.w	d1
	beq.b	9f
	bsr.w	R_042f1a
	beq.b	8b
	bra.b	9f
11:	bsr.w	R_042f10
	beq.b	8b
9:	clr.b	g_text_glyph_mode.l
10:	rts
