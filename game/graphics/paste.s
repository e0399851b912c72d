| Paste at the pen: one sprite frame drawn at once into the bitmap being drawn, centred on the 2-D pen,
| through the reserved scratch node and the sprite drawer, clipped to the whole screen. No node of any
| View is made, so the renderer does not know the pasted pixels: they stay until something draws over
| or clears them. Composites are walked part by part with g_paste_offset as placement walks them, an
| alias is followed one step, and a palette frame loads its palette instead. The glyphs of text mode 1
| come through the second entry, from the global bank.

| $81 PASTE E: the frame E of the running instance's own bank, mirrored as the instance is.
	at	0x45aae
R_045aae:
	clr.b	g_use_global_bank.l
	bsr.w	R_045eba
	move.b	INST_MIRROR(a6),g_sprite_mirror.l
| Falls into the set-up: D7 = the frame, g_use_global_bank and g_sprite_mirror set. The offset's x and y
| are cleared, the region and the clip window become the whole screen. Changes D0-D3, D7, A0 and A1.
R_045ac0:
	clr.l	g_paste_offset.l
	move.l	g_screen_box.l,g_region.l
	move.l	(g_screen_box+BOX_X2).l,(g_region+BOX_X2).l
	move.l	g_screen_box.l,g_clip_window.l
	move.l	(g_screen_box+BOX_X2).l,(g_clip_window+BOX_X2).l
	move.w	(g_region+BOX_X2).l,d0
	sub.w	g_region.l,d0
	addq.w	#1,d0
	lsr.w	#2,d0
	move.w	d0,(g_region+REGION_WIDTH4).l
| Falls into the paste of frame D7, which calls itself for the parts of a composite (18 bytes of stack a
| level).
R_045b04:
	bsr.w	R_043242			| A0 = the frame header, D2 = its table entry
	movea.l	g_node_table.l,a1
	move.w	g_scratch_node.l,d1
	move.b	FRAME_KIND(a0),d0
	cmpi.b	#FRAME_PALETTE,d0
	beq.w	E_044d6c			| the palette loader returns to our caller
	tst.b	d0
	bmi.w	20f
| A leaf: at the pen plus the offset, depth 0; an alias moves it by its dx, dy (dx as it stands, also
| when mirrored) and names the frame its delta leads to, whatever that is; mirrored as g_sprite_mirror
| says; moved left and up by half the frame's width - 1 and height - 1.
	move.w	g_pen.l,d0
	add.w	g_paste_offset.l,d0
	move.w	(g_pen+2).l,d3
	add.w	(g_paste_offset+2).l,d3
	clr.w	NODE_DEPTH(a1,d1.w)
	cmpi.b	#FRAME_ALIAS,FRAME_KIND(a0)
	bne.b	1f
	add.w	ALIAS_DX(a0),d0
	add.w	ALIAS_DY(a0),d3
	move.w	ALIAS_DELTA(a0),d7
	asl.w	#2,d7
	ext.l	d7
	add.l	d7,d2
	movea.l	d2,a0
	adda.l	(a0),a0
1:	move.l	d2,NODE_HANDLE(a1,d1.w)
	move.b	g_sprite_mirror.l,NODE_HANDLE(a1,d1.w)
	move.w	FRAME_WIDTH1(a0),d7
	lsr.w	#1,d7
	sub.w	d7,d0
	move.w	FRAME_HEIGHT1(a0),d7
	lsr.w	#1,d7
	sub.w	d7,d3
	move.w	d0,NODE_SX(a1,d1.w)
	move.w	d3,NODE_SY(a1,d1.w)
	lea	0(a1,d1.w),a0
| Double-buffered, the frame is drawn twice into the same bitmap: the pasted pixels reach the other
| buffer only where the renderer's replay copies them across.
	tst.b	g_double_buffer.l
	beq.b	2f
	movem.l	d0-d7/a0-a6,-(a7)
	jsr	R_04abde.l
	movem.l	(a7)+,d0-d7/a0-a6
2:	movem.l	d0-d7/a0-a6,-(a7)
	jsr	R_04abde.l
	movem.l	(a7)+,d0-d7/a0-a6
	jsr	R_044478.l
	rts
| A composite: each part with the mirror and composite flags and the offset saved, the part's dx (negated
| when the composite is mirrored), dy and dz added, the mirror toggled when the part asks, the part
| pasted, and the flags and the offset put back.
20:	moveq	#0,d3
	move.b	COMPOSITE_PARTS(a0),d3
	lea	COMPOSITE_PART(a0),a1
	bra.b	24f
21:	move.w	g_sprite_mirror.l,-(a7)		| with g_in_composite
	move.l	g_paste_offset.l,-(a7)
	move.w	(g_paste_offset+4).l,-(a7)
	move.b	#1,g_in_composite.l
	move.w	(a1)+,d7
	move.w	(a1)+,d0
	tst.b	g_sprite_mirror.l
	beq.b	22f
	neg.w	d0
22:	add.w	d0,g_paste_offset.l
	move.w	(a1)+,d0
	add.w	d0,(g_paste_offset+2).l
	move.w	(a1)+,d0
	add.w	d0,(g_paste_offset+4).l
	tst.w	d7
	bpl.b	23f
	bclr	#PART_MIRROR_BIT,d7
	bchg	#0,g_sprite_mirror.l
23:	move.w	d3,-(a7)
	move.l	a1,-(a7)
	bsr.w	R_045b04
	movea.l	(a7)+,a1
	move.w	(a7)+,d3
	move.w	(a7)+,(g_paste_offset+4).l
	move.l	(a7)+,g_paste_offset.l
	move.w	(a7)+,g_sprite_mirror.l
24:	dbra	d3,21b
	rts
