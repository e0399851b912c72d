| Reading the input by polling: the mouse from CIA-A and the game screen's mouse words, the key matrix
| through keyboard.device with its qualifiers, the key held now through the game's key map, and the
| joystick of the second port from JOY1DAT and CIA-A.

| The mouse: D0.w = x and D1.w = y from the game screen, D2.w = buttons (bit 0 while CIA-A port A bit 6
| reads 0, bit 1 while bit 5 does). A0 is kept and the high words of D0-D2 are unchanged.
	at	0x412a6
R_0412a6:
	clr.w	d2
	move.b	0xbfe001.l,d1			| CIA-A port A
	btst	#6,d1
	bne.b	1f
	bset	#0,d2				| left button
1:	btst	#5,d1
	bne.b	2f
	bset	#1,d2
2:	move.l	a0,-(a7)
	movea.l	g_game_screen.l,a0
	move.w	18(a0),d0			| the screen's mouse x
	move.w	20(a0),d1			| and y
	movea.l	(a7)+,a0
	rts

| Adds the signed changes of the mouse counters (JOY0DAT: x in the low byte, y in the high byte) since
| the last call to g_mouse_x and g_mouse_y. Nothing calls it. D0 and D1 are kept.
	at	0x412de
R_0412de:
	movem.l	d0-d1/a0,-(a7)
	move.w	0xdff00a.l,d0			| JOY0DAT
	lea	g_mouse_joy0.l,a0
	move.b	d0,d1
	sub.b	1(a0),d1			| x counter change
	ext.w	d1
	add.w	d1,(g_mouse_x-g_mouse_joy0)(a0)
	move.w	d0,d1
	lsr.w	#8,d1
	sub.b	(a0),d1				| y counter change
	ext.w	d1
	add.w	d1,(g_mouse_y-g_mouse_joy0)(a0)
	move.w	d0,(a0)
	movem.l	(a7)+,d0-d1/a0
	rts

| The key held now: compares the new matrix with the one seen last, byte by byte; the first byte that
| differs names the key, its lowest newly pressed bit through g_keymap. A byte that only lost keys clears
| the copy and looks again, so a key still held is found anew. Only qualifier keys (byte 12) give no key.
| D0.w = g_key; D1-D4 and A0 are kept, A1 changes when a key is translated.
	at	0x41310
R_041310:
	movem.l	d1-d4/a0,-(a7)
	bsr.w	R_0413d4			| the matrix and the qualifiers
	lea	g_kbd_matrix.l,a0
1:	moveq	#0,d1				| byte b
2:	move.b	0(a0,d1.w),d2			| new
	move.b	(g_kbd_matrix_prev-g_kbd_matrix)(a0,d1.w),d3	| old
	cmp.b	d3,d2
	bne.b	3f
	addq.w	#1,d1
	cmpi.w	#13,d1
	blt.b	2b
	bra.b	6f				| nothing changed
3:	cmpi.w	#12,d1
	beq.b	6f				| only qualifier keys changed
	move.b	d2,d4
	eor.b	d3,d4
	and.b	d2,d4				| newly pressed keys of byte b
	beq.b	5f
	moveq	#0,d3
4:	btst	d3,d4				| the lowest of them
	bne.b	41f
	addq.w	#1,d3
	bra.b	4b
41:	lsl.w	#3,d1
	add.w	d3,d1				| its raw key code
	lea	g_keymap.l,a1
	move.b	0(a1,d1.w),g_key.l
	bra.b	6f
5:	clr.b	g_key.l				| the byte only lost keys
	moveq	#12,d1
51:	clr.b	(g_kbd_matrix_prev-g_kbd_matrix)(a0,d1.w)
	dbra	d1,51b
	bra.b	1b
6:	moveq	#15,d1				| the matrix as seen now
61:	move.b	0(a0,d1.w),(g_kbd_matrix_prev-g_kbd_matrix)(a0,d1.w)
	dbra	d1,61b
	moveq	#11,d1
7:	tst.b	0(a0,d1.w)
	bne.b	8f
	dbra	d1,7b
	clr.b	g_key.l				| no key but the qualifiers held
8:	clr.w	d0
	move.b	g_key.l,d0
	movem.l	(a7)+,d1-d4/a0
	rts

| Reads the key matrix with the keyboard request and sets the qualifier bits from byte 12 (raw keys
| $60-$67): bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 either Alt, 4 Caps Lock. D0.w = those bits, also in
| g_key_qualifiers; A0 and A1 are kept.
	at	0x413d4
R_0413d4:
	movem.l	d1/a0-a1,-(a7)
	lea	g_kbd_request.l,a1
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-456(a6)			| DoIO: the matrix copied
	movea.l	(a7)+,a6
	clr.w	d0
	lea	g_kbd_matrix.l,a0
	move.b	12(a0),d1
	btst	#1,d1				| right Shift
	beq.b	1f
	bset	#0,d0
1:	btst	#0,d1				| left Shift
	beq.b	2f
	bset	#1,d0
2:	btst	#3,d1				| Ctrl
	beq.b	3f
	bset	#2,d0
3:	btst	#4,d1				| left Alt
	bne.b	4f
	btst	#5,d1				| right Alt
	beq.b	5f
4:	bset	#3,d0
5:	btst	#2,d1				| Caps Lock
	beq.b	6f
	bset	#4,d0
6:	move.b	d0,g_key_qualifiers.l
	movem.l	(a7)+,d1/a0-a1
	rts

| The joystick of the second port, whatever port number D0 names: D0.w = bit 0 up, 1 down, 2 left,
| 3 right, 7 fire. D1 and D2 are kept; the high word of D0 is unchanged.
	at	0x41456
R_041456:
	movem.l	d1-d2,-(a7)
	move.b	0xbfe001.l,d2			| CIA-A port A: bit 7 the fire button of port 2
	bra.b	E_041472

| Decoding of the joystick counter. Its first three instructions would read the first port's counter
| with its fire bit (port A bit 6) moved to bit 7; nothing reaches them.
	at	0x41466
R_041466:
	move.w	0xdff00a.l,d1			| JOY0DAT
	add.b	d2,d2
	bra.w	1f
E_041472:
	move.w	0xdff00c.l,d1			| JOY1DAT
1:	clr.w	d0
	btst	#7,d2
	bne.b	2f
	bset	#7,d0				| fire
2:	btst	#1,d1
	beq.b	3f
	bset	#3,d0				| right: bit 1
3:	btst	#9,d1
	beq.b	4f
	bset	#2,d0				| left: bit 9
4:	move.w	d1,d2
	lsr.w	#1,d2
	eor.w	d1,d2
	btst	#0,d2
	beq.b	5f
	bset	#1,d0				| down: bit 1 xor bit 0
5:	btst	#8,d2
	beq.b	6f
	bset	#0,d0				| up: bit 9 xor bit 8
6:	movem.l	(a7)+,d1-d2
	rts
