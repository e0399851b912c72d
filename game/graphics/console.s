| The console: a text cursor on a grid of 9 x 8-pixel cells (40 columns at x = 9 x column, 25 rows at
| y = 8 x row, the baseline 6 below the cell's top), printing one character at a time with the graphics
| library's Text call on the game screen's RastPort. A row of 40 cells is 360 pixels, wider than the
| picture; there is no scrolling. Every printed character first points the game screen's four plane
| pointers at the front buffer, so that it and all later drawing through the RastPort land there.

| Prints the character in the low byte of D0. Every byte first sets background pen 0, foreground pen 1
| and draw mode JAM2, which stay so. $0D moves the cursor one row down (y has no bound here), $0A back to
| column 0; any other byte is printed: past column 39 (x = 360 exactly) the cursor first wraps to the
| next row, staying on row 24 there. Keeps every register.
	at	0x41162
R_041162:
	movem.l	d0/d1/a0/a1/a6,-(a7)
	moveq	#0,d0
	jsr	R_0410ea.l
	moveq	#1,d0
	jsr	R_0410c2.l
	moveq	#1,d0				| JAM2
	jsr	R_041112.l
	move.l	(a7),d0				| the character, as it came in
	cmpi.b	#0x0d,d0
	bne.b	1f
	addq.w	#CONSOLE_CELL_HEIGHT,g_console_y.l
	bra.w	9f
1:	cmpi.b	#0x0a,d0
	bne.b	2f
	clr.w	g_console_x.l
	bra.b	9f
2:	move.b	d0,g_console_char.l
	move.w	g_console_x.l,d0
	move.w	g_console_y.l,d1
	cmpi.w	#CONSOLE_COLUMNS*CONSOLE_CELL_WIDTH,d0
	bne.b	4f
	clr.w	d0
	clr.w	g_console_x.l
	cmpi.w	#(CONSOLE_ROWS-1)*CONSOLE_CELL_HEIGHT,d1
	blt.b	3f
	move.w	#(CONSOLE_ROWS-2)*CONSOLE_CELL_HEIGHT,d1
3:	addq.w	#CONSOLE_CELL_HEIGHT,d1
	move.w	d1,g_console_y.l
4:	addq.w	#CONSOLE_BASELINE,d1
	movea.l	g_rastport.l,a1
	movea.l	g_gfx_base.l,a6
	jsr	LVO_MOVE(a6)
	movea.l	g_game_screen.l,a0
	lea	SCREEN_PLANES(a0),a0
	movea.l	g_front_planes.l,a1
	move.l	(a1)+,(a0)+
	move.l	(a1)+,(a0)+
	move.l	(a1)+,(a0)+
	move.l	(a1)+,(a0)+
	movea.l	g_rastport.l,a1
	lea	g_console_char.l,a0
	moveq	#1,d0
	jsr	LVO_TEXT(a6)
	addi.w	#CONSOLE_CELL_WIDTH,g_console_x.l
9:	movem.l	(a7)+,d0/d1/a0/a1/a6
	rts

| Prints the NUL-terminated text at A0, leaving A0 past the NUL and the low byte of D0 zero.
	at	0x4125e
R_04125e:
1:	move.b	(a0)+,d0
	beq.b	2f
	bsr.w	R_041162
	bra.b	1b
2:	rts

| Puts the cursor at column D0.w, row D1.w: a column whose difference from 40 is not negative as a word
| becomes 39, a row likewise against 25 becomes 24; other values, negative ones too, stand. Keeps every
| register.
	at	0x4126c
R_04126c:
	movem.l	d0/d1,-(a7)
	cmpi.w	#CONSOLE_COLUMNS,d0
	bmi.b	1f
	moveq	#CONSOLE_COLUMNS-1,d0
1:	cmpi.w	#CONSOLE_ROWS,d1
	bmi.b	2f
	moveq	#CONSOLE_ROWS-1,d1
2:	mulu.w	#CONSOLE_CELL_WIDTH,d0
	move.w	d0,g_console_x.l
	lsl.w	#3,d1				| 8 rows of pixels a cell
	move.w	d1,g_console_y.l
	movem.l	(a7)+,d0/d1
	rts
