| Decimal formatting, for STR and the print statements: D0.w as a signed number at A0, '-' for a
| negative one, the digits without leading zeros ('0' for zero) and a NUL, at most seven bytes. Every
| register is kept, A0 too.
|
| Each digit counts how often its power of ten can be taken away before the value turns negative.
	at	0x426cc
R_0426cc:
	movem.l	d0-d4/a0-a1,-(a7)
	ext.l	d0
	bpl.b	1f
	move.b	#'-',(a0)+
	neg.l	d0				| -32768 becomes 32768
1:	lea	powers_of_ten(pc),a1
	moveq	#9,d3
	moveq	#0,d2				| no digit written yet
2:	move.l	(a1)+,d1
	moveq	#'0'-1,d4
3:	addq.b	#1,d4
	sub.l	d1,d0
	bpl.b	3b
	add.l	d1,d0
	cmpi.b	#'0',d4
	bne.b	4f
	tst.b	d2
	beq.b	5f				| a leading zero
4:	move.b	d4,(a0)+
	moveq	#1,d2
5:	dbra	d3,2b
	tst.b	d2
	bne.b	6f
	move.b	d4,(a0)+			| the value was 0
6:	clr.b	(a0)
	movem.l	(a7)+,d0-d4/a0-a1
	rts

| The powers of ten the formatting counts down with.
	.org	0x42720
powers_of_ten:
	.long	1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1
