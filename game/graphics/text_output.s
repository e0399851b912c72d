| Character output in the current text mode, and numbers in decimal through it.

| Outputs the character in the low byte of D0. Mode 0: the console. Mode 1: the character's glyph (a
| frame of the global bank) pasted at once, centred on the 2-D pen, which then moves right by the
| advance; a line feed moves the pen down by the line step and a return sets its x to the word that
| starts at the advance byte shifted right once (the advance times 128, the byte after it being 0).
| Mode 2: the glyph placed as a node of the running instance at its position plus the text position,
| which then moves right by the advance; a line feed takes the line step from its z and a return sets
| its x to 0. A space only advances; without a font (a negative first glyph frame) nothing else acts but
| the line feed and the return; a code outside the glyphs advances without a glyph. Any other mode:
| nothing. Keeps D0, D7, A0 and A2-A6; modes 1 and 2 may change D1-D6 and A1.
	at	0x4256e
R_04256e:
	tst.b	g_text_mode.l
	beq.w	R_041162
	movem.l	d0/d7/a0,-(a7)
	lea	g_pen.l,a0			| what the text moves: x, y
	cmpi.b	#1,g_text_mode.l
	beq.b	3f
	cmpi.b	#2,g_text_mode.l
	bne.w	9f
	lea	g_sprite_offset.l,a0		| x, y, z
	cmpi.b	#CHAR_LINE_FEED,d0
	bne.b	1f
	moveq	#0,d7
	move.b	(g_glyph_font+FONT_LINE_STEP).l,d7
	sub.w	d7,4(a0)
	bra.w	9f
1:	cmpi.b	#CHAR_RETURN,d0
	bne.b	5f
	clr.w	(a0)
	bra.w	9f
3:	cmpi.b	#CHAR_LINE_FEED,d0
	bne.b	4f
	moveq	#0,d7
	move.b	(g_glyph_font+FONT_LINE_STEP).l,d7
	add.w	d7,2(a0)
	bra.b	9f
4:	cmpi.b	#CHAR_RETURN,d0
	bne.b	5f
	move.w	(g_glyph_font+FONT_ADVANCE).l,d7
	lsr.w	#1,d7
	move.w	d7,(a0)
	bra.b	9f
| A glyph, or only the advance.
5:	cmpi.b	#' ',d0
	beq.b	8f
	tst.w	g_glyph_font.l
	bmi.b	9f				| no font
	moveq	#0,d7
	move.b	d0,d7
	sub.w	(g_glyph_font+FONT_FIRST_CODE).l,d7
	bmi.b	8f
	move.w	d7,d0
	sub.w	(g_glyph_font+FONT_COUNT).l,d0
	bpl.b	8f
	add.w	g_glyph_font.l,d7		| the glyph's frame
	move.b	#1,g_use_global_bank.l
	clr.b	g_sprite_mirror.l
	move.l	a0,-(a7)
	cmpi.b	#1,g_text_mode.l
	bne.b	6f
	jsr	R_045ac0.l
	bra.b	7f
6:	move.b	#1,g_text_glyph_mode.l
	jsr	R_042d5c.l
7:	movea.l	(a7)+,a0
8:	moveq	#0,d7
	move.b	(g_glyph_font+FONT_ADVANCE).l,d7
	add.w	d7,(a0)
9:	movem.l	(a7)+,d0/d7/a0
	rts

| Formats D0.w in decimal into the current string buffer (its old text overwritten) and outputs it.
| Keeps D0 and A0.
	at	0x426ac
R_0426ac:
	movem.l	d0/a0,-(a7)
	movea.l	g_string_buffers.l,a0
	bsr.w	R_0426cc
	bsr.w	R_042500
	movem.l	(a7)+,d0/a0
	rts
