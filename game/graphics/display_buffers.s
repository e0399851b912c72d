| The display buffers: handing a new front buffer to the copper, and waiting until the copper has shown
| it. Bit 4 of INTENA is the only signal back from the copper: R_04085c clears it before it writes the new
| plane pointers, and the list's own INTENA move, after the pointer moves, sets it again at the top of the
| next frame.

| Waits until the copper has run the list since the last R_04085c. Changes no register.
	at	0x40850
R_040850:
	btst	#4,0xdff01d.l			| INTENAR bit 4: the frame marker
	beq.b	R_040850
	rts

	at	0x4085c
| Shows the front buffer: latches the back buffer's plane 0, clears the frame marker and writes the ten
| plane pointer words of g_front_planes into the list. Keeps every register.
R_04085c:
	movem.l	d0-d7/a0-a6,-(a7)
	movea.l	g_back_planes.l,a0
	move.l	(a0),g_back_plane0.l
	move.w	#0x0040,0xdff096.l		| DMACON: blitter off
	move.w	#0x0010,0xdff09a.l		| INTENA: the frame marker cleared
	movea.l	g_front_planes.l,a0
	movea.l	g_copper_list.l,a1
	addq.l	#2,a1				| the first move's value word
	moveq	#9,d0
1:	move.w	(a0)+,(a1)
	addq.l	#4,a1
	dbra	d0,1b
	move.w	#0x8040,0xdff096.l		| DMACON: blitter on
	movem.l	(a7)+,d0-d7/a0-a6
	rts

| Nothing calls this routine and the display needs nothing of it: it only returns.
	at	0x408be
R_0408be:
	rts
