| SWITCH and JUMPTAB, the multi-way branches.
|
| Both read their operand into D7 and a count byte n, then skip one byte when the script PC is odd, so
| that the table of words after it starts at an even address. Each offset word of a table is counted
| from the end of that word.

| SWITCH: n + 1 pairs of a case value and an offset, the values in ascending signed order. The search
| stops at the first value above D7, since no later value can match; without a match the script goes on
| after the table.
	at	0x44b24
R_044b24:
	jsr	0x45eba
	moveq	#0,d0
	move.b	(a3)+,d0
	move.l	a3,d1
	addq.l	#1,d1
	andi.b	#0xfe,d1
	movea.l	d1,a3
1:	move.w	(a3)+,d1
	cmp.w	d1,d7
	beq.b	3f
	blt.b	2f
	addq.l	#2,a3
	dbra	d0,1b
	rts
| No later case can match: past this pair's offset and the D0 pairs after it.
2:	lsl.w	#2,d0
	addq.w	#2,d0
	adda.w	d0,a3
	rts
3:	move.w	(a3)+,d1
	adda.w	d1,a3
	rts

| JUMPTAB: a bias word and n + 1 offsets; offset D7 + bias is taken when it lies in 0..n, else the
| script goes on after the table.
	at	0x44b58
R_044b58:
	jsr	0x45eba
	moveq	#0,d0
	move.b	(a3)+,d0
	move.l	a3,d1
	addq.l	#1,d1
	andi.b	#0xfe,d1
	movea.l	d1,a3
	move.w	(a3)+,d1
	add.w	d7,d1
	bmi.b	1f
	cmp.w	d0,d1
	bgt.b	1f
	add.w	d1,d1
	adda.w	d1,a3
	move.w	(a3)+,d1
	adda.w	d1,a3
	rts
1:	addq.w	#1,d0
	add.w	d0,d0
	adda.w	d0,a3
	rts
