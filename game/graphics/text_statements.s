| Script text: the glyph font and the text position, line input, the print statements of the three
| text modes (0 the console, 1 glyphs pasted at the pen, 2 glyph nodes in the world) and the console
| cursor statements. Every print and input statement sets g_text_mode before it outputs anything.

| $BA FONT E E E E E: first code, first glyph frame, advance (byte), line step (byte), glyph count.
	at	0x42350
R_042350:
	bsr.w	R_045eba
	move.w	d7,(g_glyph_font+FONT_FIRST_CODE).l
	bsr.w	R_045eba
	move.w	d7,g_glyph_font.l
	bsr.w	R_045eba
	move.b	d7,(g_glyph_font+FONT_ADVANCE).l
	bsr.w	R_045eba
	move.b	d7,(g_glyph_font+FONT_LINE_STEP).l
	bsr.w	R_045eba
	move.w	d7,(g_glyph_font+FONT_COUNT).l
	rts

| $BF TEXTPOS E E E E: the offset of mode-2 text from the instance's position (x, y, z) and its layer.
	at	0x42384
R_042384:
	bsr.w	R_045eba
	move.w	d7,g_sprite_offset.l
	bsr.w	R_045eba
	move.w	d7,(g_sprite_offset+2).l
	bsr.w	R_045eba
	move.w	d7,(g_sprite_offset+4).l
	bsr.w	R_045eba
	move.b	d7,g_sprite_layer.l
	rts

| $B1 INPUTS D: a typed line, stored into the destination read after it.
	at	0x423ae
R_0423ae:
	clr.b	g_text_mode.l
	bsr.w	R_0423ce
	bra.w	R_0422ee

| $B0 INPUTN D: a typed number, stored into the destination read after it.
	at	0x423be
R_0423be:
	clr.b	g_text_mode.l
	bsr.w	R_042414
	bra.w	R_0422ee

| Line input into the current string buffer: keys until Return (not echoed), each echoed through the
| character output; Backspace takes back the last key (echoed as $08, $20, $08) and does nothing on an
| empty line. A line holds at most 255 characters: further keys are ignored until Return or Backspace.
| Changes A0 and D0.
	at	0x423ce
R_0423ce:
	movea.l	g_string_buffers.l,a0
	pea	LINE_MAX(a0)			| where a full line ends
1:	bsr.w	R_042472
	cmpi.b	#KEY_RETURN,d0
	beq.b	9f
	cmpi.b	#KEY_BACKSPACE,d0
	bne.b	3f
	cmpa.l	g_string_buffers.l,a0
	beq.b	1b				| nothing to take back
	clr.b	-(a0)
	moveq	#KEY_BACKSPACE,d0
	bsr.w	R_04256e
	moveq	#' ',d0
	bsr.w	R_04256e
	moveq	#KEY_BACKSPACE,d0
	bra.b	4f
3:	cmpa.l	(a7),a0
	bcc.b	1b				| the line is full
	move.b	d0,(a0)+
4:	bsr.w	R_04256e
	bra.b	1b
9:	clr.b	(a0)
	addq.l	#4,a7
	rts

| Number input: as line input, but only '-' and the digits are taken (anything else is ignored without
| echo); the line becomes D7.w as VAL reads it. Changes D0, D1 and A0.
	at	0x42414
R_042414:
	movea.l	g_string_buffers.l,a0
	pea	LINE_MAX(a0)
1:	bsr.w	R_042472
	cmpi.b	#KEY_RETURN,d0
	beq.b	9f
	cmpi.b	#KEY_BACKSPACE,d0
	bne.b	3f
	cmpa.l	g_string_buffers.l,a0
	beq.b	1b
	clr.b	-(a0)
	moveq	#KEY_BACKSPACE,d0
	bsr.w	R_04256e
	moveq	#' ',d0
	bsr.w	R_04256e
	moveq	#KEY_BACKSPACE,d0
	bra.b	4f
3:	cmpi.b	#'-',d0
	beq.b	5f
	cmpi.b	#'0',d0
	bcs.b	1b
	cmpi.b	#'9',d0
	bhi.b	1b
5:	cmpa.l	(a7),a0
	bcc.b	1b
	move.b	d0,(a0)+
4:	bsr.w	R_04256e
	bra.b	1b
9:	clr.b	(a0)
	addq.l	#4,a7
	bra.w	R_046464

| A key for line input: keys are waited for (pressed and released) until one has bit 7 clear, so the
| cursor keys, the function keys and Help are passed over. D0 = the key; keeps A0-A2.
	at	0x42472
R_042472:
	move.l	a1,-(a7)
1:	bsr.w	R_041144
	tst.b	d0
	bmi.b	1b
	movea.l	(a7)+,a1
	rts

| $B7 PRINT1 E: a string as glyphs pasted at the pen.
	at	0x42484
R_042484:
	move.b	#1,g_text_mode.l
	bsr.w	R_045ec6
	bra.w	R_042500

| $B6 PRINTN1 E: a number as glyphs pasted at the pen.
	at	0x42496
R_042496:
	move.b	#1,g_text_mode.l
	bsr.w	R_045eb8
	bra.w	R_04251c

| $B9 PRINT2 E: a string as glyph nodes in the world.
	at	0x424a8
R_0424a8:
	move.b	#2,g_text_mode.l
	bsr.w	R_045ec6
	bra.w	R_042500

| $B8 PRINTN2 E: a number as glyph nodes in the world.
	at	0x424ba
R_0424ba:
	move.b	#2,g_text_mode.l
	bsr.w	R_045eb8
	bra.w	R_04251c

| $24 PRINTN E: a number on the console.
	at	0x424cc
R_0424cc:
	clr.b	g_text_mode.l
	bsr.w	R_045eb8
	bra.w	R_04251c

| $25 PRINTS str0: the inline text on the console; A3 ends past its NUL.
	at	0x424dc
R_0424dc:
	clr.b	g_text_mode.l
1:	move.b	(a3)+,d0
	beq.b	2f
	bsr.w	R_04256e
	bra.b	1b
2:	rts

| $26 PRINT E: a string on the console.
	at	0x424f0
R_0424f0:
	clr.b	g_text_mode.l
	bsr.w	R_045eb8
	bra.w	R_042500

| Outputs the current string buffer, byte by byte up to its NUL. Keeps D0 and A0.
	at	0x42500
R_042500:
	movem.l	d0/a0,-(a7)
	movea.l	g_string_buffers.l,a0
1:	move.b	(a0)+,d0
	beq.b	2f
	bsr.w	R_04256e
	bra.b	1b
2:	movem.l	(a7)+,d0/a0
	rts

| Outputs D7.w in decimal.
	at	0x4251c
R_04251c:
	move.w	d7,d0
	bra.w	R_0426ac

| $27 LOCATE E E: the console cursor to a column and a row, both kept first as bytes in g_text_cursor.
	at	0x42524
R_042524:
	bsr.w	R_045eb8
	bsr.w	R_045eac
	move.b	d7,g_text_cursor.l
	move.b	d6,(g_text_cursor+1).l
	move.w	d7,d0
	move.w	d6,d1
	bra.w	R_04126c

| $28 LOCATEX E: the console cursor to a column, on the row of the last LOCATE.
	at	0x42542
R_042542:
	bsr.w	R_045eba
	lea	g_text_cursor.l,a0
	move.b	d7,(a0)+
	moveq	#0,d1
	move.b	(a0),d1
	move.w	d7,d0
	bra.w	R_04126c
